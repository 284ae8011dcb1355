// State of the live stretch shared by the dialog, the background watch and the snapshot jump.
import { $, view } from '../inspector/view.js';

export const live = {
  liveTimer: null, // the dialog's 1 s refresh
  watching: false, // the background watch runs (a hub address was seen, or a start was made)
  fetching: false, // a background status read is under way
  lastUpdate: 0, // when the main pulse last showed a status
  focusLive: false, // the dialog was opened from the main pulse
  latestModal: null, // update function of the dialog's pulse while the dialog is open
  previousFile: null, // { rows, passed, title, index } of the file a live snapshot replaced
  liveSnapshot: null, // rows of the live snapshot on show
  requestNumber: 0, // invalidates pending snapshot requests
  boxNumber: 0, // counts live boxes made and removed: an answer for an older box is dropped
  latestEvent: '', // the hub's doctor text at the last refresh
};

// Every hub call goes through here; without the bridge it fails like a native error.
export function liveCall(method, ...args) {
  if (!view.call) return Promise.reject(new Error('no native service'));
  return view.call('Desk.Live' + method, ...args);
}

// The status with health, or the plain status when the health read fails.
export async function getLiveStatus() {
  try {
    return await liveCall('Health');
  } catch {
    return liveCall('Status');
  }
}

export function liveBoxOpen() {
  return Boolean($('liveBox')) && $('dialog').open;
}
