// The small element makers of the live dialog.
export function make(tag, text = '', className = '') {
  const element = document.createElement(tag);
  if (text !== '') element.textContent = text;
  if (className) element.className = className;
  return element;
}

export function button(text, action, className = '') {
  const made = make('button', text, className);
  made.type = 'button';
  made.addEventListener('click', action);
  return made;
}

// A small muted label above a full-width input or selector.
export function labelled(text, control) {
  const label = make('label', '', 'live-field');
  const caption = make('span', text);
  label.append(caption, control);
  return { label, caption };
}

export function selector(id, options) {
  const select = make('select');
  if (id) select.id = id;
  for (const [value, text] of options) {
    const option = make('option', text);
    option.value = value;
    select.append(option);
  }
  return select;
}

// Written only when it changes, so selections and screen readers are not disturbed.
export function put(element, text) {
  if (element.textContent !== text) element.textContent = text;
}
