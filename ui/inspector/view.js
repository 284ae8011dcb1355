// The inspector's state for the life of the page, and the element look-up.
export const $ = (id) => document.getElementById(id);

// A text written only when it changes: writing the same text again still lays the page out anew.
export function setText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}

export const view = {
  data: [], // rows of the current capture
  index: null, // row → its index in data, built when first asked
  fileData: null, // rows of the opened local file
  fileName: '',
  filePassed: null, // { count, first } of the file's lines that carry no frame, or null
  labRun: null, // { station, server, live, scenario, protocol } once the lab loaded a run
  modeName: 'gap',
  filtered: [],
  flags: false,
  schemaOnly: false, // only rows that break their schema (never together with flags)
  schema: null, // the schema lens's check of data, once it ran
  schemaFailed: false,
  start: 0,
  reveal: false,
  pinned: false, // the raw frame stays shown from row to row of this capture
  payloadSearch: false, // the search looks inside whole frames, not only names and ids
  call: undefined, // Desk by name, only with the bridge
};

export function setData(rows) {
  view.data = rows;
  view.index = null;
  // A check of other rows must not be read by index against these while the lens runs on them.
  view.schema = null;
  view.schemaFailed = false;
  // A pin is for the frames of one capture: another capture's may hold other identifiers.
  view.pinned = false;
}

export function indexOfRow(row) {
  if (view.index === null) view.index = new Map(view.data.map((each, i) => [each, i]));
  return view.index.get(row);
}
