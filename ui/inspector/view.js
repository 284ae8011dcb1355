// The inspector's state for the life of the page, and the element look-up.
export const $ = (id) => document.getElementById(id);

export const view = {
  data: [], // rows of the current capture
  index: new Map(), // row → its index in data
  fileData: null, // rows of the opened local file
  fileName: '',
  labRun: null, // { station, server, live, scenario } once the lab loaded a run
  modeName: 'gap',
  filtered: [],
  flags: false,
  start: 0,
  current: null,
  reveal: false,
  call: undefined, // Desk by name, only with the bridge
};

export function setData(rows) {
  view.data = rows;
  view.index = new Map(rows.map((row, i) => [row, i]));
}
