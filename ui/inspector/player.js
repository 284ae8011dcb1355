// Playback's stepping through the rows of a capture; the bar that shows it is playback.js.
// No DOM here.
import { navigated, played } from './selection.js';

export const stepInterval = 520;

// rowCount() and indexOf(row) read the current capture; seek(index, cause) selects a row
// of it; changed() is told when playback starts or stops.
export function createPlayer({ selection, rowCount, indexOf, seek, changed, timers = globalThis }) {
  let timer = null;

  function position() {
    const index = selection.row ? indexOf(selection.row) : undefined;
    return index === undefined ? -1 : index;
  }

  function pause() {
    if (timer === null) return;
    timers.clearInterval(timer);
    timer = null;
    changed();
  }

  function step() {
    const index = position();
    if (index < 0 || index >= rowCount() - 1) {
      pause();
      return;
    }
    seek(index + 1, played);
    if (index + 1 >= rowCount() - 1) pause();
  }

  // Starts from the selected row, or from the first when none or the last is selected.
  function toggle() {
    if (timer !== null) {
      pause();
      return;
    }
    if (rowCount() === 0) return;
    const index = position();
    if (index < 0 || index === rowCount() - 1) seek(0, played);
    timer = timers.setInterval(step, stepInterval);
    changed();
  }

  // The user moving elsewhere stops playback; its own steps do not.
  function follow(change) {
    if (change.cause === navigated) pause();
  }

  return { playing: () => timer !== null, position, toggle, follow };
}
