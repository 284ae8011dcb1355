// Collapsible sections of the Live Connections dialog that other views own. Each one is a
// <details> element between the dialog's pulse and its Connection Doctor, rebuilt on every
// opening of the dialog in the order the sections were mounted.
//
//   mountSection(id, render)   render(details, context) fills the empty <details id=id>,
//                              its <summary> included; mounting an id again replaces it.
//
// context: { rows, fileName, tr, language, make, jump } — the shown capture's rows and name,
// the translation function and language code, make(tag, text, className) and jump(line),
// which closes the dialog and moves the inspector to that line.
const sections = new Map();

export function mountSection(id, render) {
  sections.set(id, render);
}

export function mountedSections() {
  return [...sections.entries()];
}
