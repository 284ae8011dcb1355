// The header button's background watch and the pulse at the top of the work area.
import { tr } from '../i18n.js';
import { createPulse } from '../pulse.js';
import { $ } from '../inspector/view.js';
import { openLiveMessage } from './live-message.js';
import { getLiveStatus, live, liveBoxOpen } from './live-state.js';

const watchEvery = 1500;
const staleAfter = 6500;
const buttonLabel = 'Live Connections';

let updatePulse = null;

// A status (or none, when the bridge did not answer) shown in the work area and the header.
export function updateMain(status) {
  if (status) live.watching = Boolean(status.address);
  else live.latestModal?.(undefined, 'Dashboard');
  live.lastUpdate = Date.now();
  $('live').classList.toggle('online', Boolean(status?.address));
  updatePulse?.(status, buttonLabel);
}

async function watch() {
  if (!live.watching) return;
  if (Date.now() - live.lastUpdate > staleAfter) updatePulse?.(undefined, buttonLabel);
  if (live.fetching || liveBoxOpen()) return;
  live.fetching = true;
  try {
    updateMain(await getLiveStatus());
  } catch {
    updateMain(undefined);
  } finally {
    live.fetching = false;
  }
}

// With the bridge: the pulse in the work area, whose button opens the dialog from the pulse,
// and a first status read that starts the watch when a hub is already running.
export function startMainPulse(openDialog) {
  const work = $('work');
  updatePulse = createPulse(work, tr, openDialog, openLiveMessage);
  updatePulse({ address: '', doctor: '', runs: [] }, buttonLabel);
  setInterval(watch, watchEvery);
  getLiveStatus().then((status) => {
    if (status?.address) updateMain(status);
  }, () => {});
}

// A start was made: the watch follows the hub from now on.
export function watchHub() {
  live.watching = true;
}
