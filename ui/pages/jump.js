// Leaving an analysis page for one line of the capture in the inspector.
import { seek } from '../inspector/list.js';
import { navigated } from '../inspector/selection.js';
import { $, view } from '../inspector/view.js';

export function jumpToLine(line) {
  const index = view.data.findIndex((row) => row.line === line);
  $('dialog').close();
  if (index >= 0) seek(index, navigated);
}
