// The count of an opened file's lines that carry no frame, beside the protocol label.
import { passedOverLabel } from './protocol.js';
import { $, view } from './view.js';

export function showPassedOver() {
  $('passed').textContent = view.modeName === 'local' ? passedOverLabel(view.filePassed) : '';
}
