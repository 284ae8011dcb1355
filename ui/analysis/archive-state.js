// The archive report the interface holds, and the calls that change it. An answer that arrives
// after the report changed belongs to another archive and is dropped.
import { isArchiveReport } from './archive-view.js';

export const badReport = 'invalid archive report';

export function createArchive() {
  const state = { report: null };
  return {
    get report() { return state.report; },
    forget() { state.report = null; },
    // Forgets at once; the promise is the native side forgetting its copy.
    clear(call) {
      state.report = null;
      return call('Desk.ArchiveClear');
    },
    // A null answer is the user cancelling the pick: the report held stays.
    async open(call) {
      const report = await call('Desk.ArchiveOpen');
      if (report === null) return state.report;
      if (!isArchiveReport(report)) throw new Error(badReport);
      state.report = report;
      return report;
    },
    // The capture text of the session at `index`, or null when the answer came too late.
    async read(call, index) {
      const asked = state.report;
      const text = await call('Desk.ArchiveRead', index);
      if (state.report !== asked) return null;
      if (typeof text !== 'string') throw new Error(badReport);
      return text;
    },
  };
}

export const archive = createArchive();
