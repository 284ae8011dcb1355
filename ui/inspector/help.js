// The note on the capture format behind "ⓘ　Log format".
import { tr } from '../i18n.js';
import { note } from './dialog.js';
import { $ } from './view.js';

export const formatHelp = 'One station and connection per file. One OCPP 1.6J or 2.0.1 array per line, in capture order. For timing and direction, wrap each frame like this:\n\n{"ts":"2026-11-17T08:40:00Z","from":"station","frame":[2,"1","Heartbeat",{}]}\n\nUse “station” or “server”. Limits: 8 MiB, 20,000 lines and 65,536 characters per line. Missing replies may reflect an incomplete capture; RTT uses the supplied timestamps.';

export function bindHelp() {
  $('help').addEventListener('click', () => {
    note(tr('Open capture') + ' · JSONL / CSV / TSV / EVerest .log', tr(formatHelp));
  });
}
