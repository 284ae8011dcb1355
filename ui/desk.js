// Start-up of the interface: preferences and translation, the inspector, then the bridge.
import { connectBridge } from './bridge.js';
import { tr } from './i18n.js';
import { bindChart } from './inspector/chart.js';
import { bindDetail } from './inspector/detail.js';
import { bindBrief } from './inspector/ai-dialog.js';
import { bindCompareLogs } from './inspector/compare-logs.js';
import { bindDialog, note } from './inspector/dialog.js';
import { bindHelp } from './inspector/help.js';
import { bindList } from './inspector/list.js';
import { bindLab, refreshLab, replayRecording } from './lab/lab-dialog.js';
import { bindFiles } from './inspector/open-file.js';
import { startLanguage } from './inspector/page-language.js';
import { bindPlayback } from './inspector/playback.js';
import { bindReport } from './inspector/report.js';
import { bindSchema } from './inspector/schema-view.js';
import { bindSearchKey } from './inspector/search-key.js';
import { navigated, selection } from './inspector/selection.js';
import { onShownRows, show } from './inspector/source.js';
import { bindTheme } from './inspector/theme.js';
import { $, view } from './inspector/view.js';
import { bindSessions } from './pages/sessions-dialog.js';
import { bindLive, openLiveFromPulse } from './live/live-dialog.js';
import { startMainPulse } from './live/live-main.js';
import { captureHints } from './live/live-message.js';
import './pages/reference-sections.js';

function bindControls() {
  bindTheme();
  bindDialog();
  bindList();
  bindDetail();
  bindSchema();
  bindChart();
  bindPlayback();
  bindFiles();
  bindCompareLogs();
  bindLab();
  bindBrief();
  bindHelp();
  bindReport();
  bindSearchKey();
  bindSessions();
  bindLive();
  onShownRows(captureHints);
  // A hidden window is the user going elsewhere.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') selection.announce(navigated);
  });
  for (const button of document.querySelectorAll('.examples [data-mode]')) {
    button.addEventListener('click', () => show(button.dataset.mode));
  }
}

// `replay` names a lab recording to open in the lab view, or the "tx" example; otherwise "gap".
function showStart() {
  const replay = new URLSearchParams(location.search).get('replay') ?? '';
  if (replayRecording(replay)) return;
  show(replay === 'tx' ? 'tx' : 'gap');
}

async function detectBridge() {
  let mode = 'browser';
  try {
    view.call = await connectBridge(location.search);
    if (view.call) mode = 'desktop';
  } catch (error) {
    if (error?.code === 'no-token') {
      note(tr('Open the full address'), tr('This page was opened without the part of its address after “#”, which the native side needs for every call. Open the address exactly as the first line of ohmbrook --serve printed it, or start it with --open. Until then the page runs in browser mode.'));
    } else {
      note(tr('Desktop bridge unavailable'),
        tr('The page runs in browser mode: captures, examples and search work; native features stay off.'));
    }
  }
  $('live').hidden = !view.call;
  if (view.call) startMainPulse(openLiveFromPulse);
  document.documentElement.dataset.mode = mode;
  refreshLab();
}

async function start() {
  bindControls();
  startLanguage();
  try {
    showStart();
  } finally {
    await detectBridge();
  }
}

start();
