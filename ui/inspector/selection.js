// The selected row has one owner: views subscribe to it instead of calling each other.
// No DOM here.

// Why the selection changed, which decides whether playback goes on.
export const navigated = 'navigated'; // the user went elsewhere: playback stops
export const played = 'played'; // a step of playback itself
export const redrawn = 'redrawn'; // the same row shown again after a redraw (a language change)
export const paged = 'paged'; // the user turned a page: playback goes on from its first row

// A subscriber that throws is reported and the others still hear the change, so one
// broken panel cannot leave the rest showing another row.
export function createSelection(report = globalThis.reportError ?? console.error) {
  let row = null;
  const subscribers = [];

  function publish(change) {
    for (const subscriber of subscribers) {
      try {
        subscriber(change);
      } catch (error) {
        report(error);
      }
    }
  }

  return {
    get row() {
      return row;
    },
    // Subscribers hear { row, cause, selected } in the order they subscribed.
    subscribe(subscriber) {
      subscribers.push(subscriber);
    },
    // Selecting the row already selected is heard again: the views redraw it.
    select(next, cause) {
      row = next ?? null;
      publish({ row, cause, selected: true });
    },
    // A cause without a new selection: a dialog opened, the window was hidden.
    announce(cause) {
      publish({ row, cause, selected: false });
    },
  };
}

// The inspector's one selection.
export const selection = createSelection();
