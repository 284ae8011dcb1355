// The title block above the overview.
import { tr } from '../i18n.js';
import { $, view } from './view.js';

export const exampleTitles = { tx: 'Sequence gap', gap: 'Missing reply', declined: 'Blocked card', clean: 'Normal charge' };
export const scenarioLabels = {
  normal: 'Normal charge', gap: 'Missing reply', blocked: 'Blocked card', fault: 'Overheating', late: 'Delayed reply',
};

function labTitle(run) {
  if (run.scenario === 'fault' && run.station.some((row) => row.name === 'TransactionEvent')) {
    return tr('Connector fault');
  }
  return tr(scenarioLabels[run.scenario] ?? run.scenario);
}

export function updateTitle(mode) {
  let source;
  let name;
  if (mode === 'lab') {
    source = (view.labRun.live ? tr('LOCAL RUN') : tr('LAB RECORDING')) + '　 /　 LAB-01';
    name = labTitle(view.labRun);
  } else if (mode === 'local') {
    source = tr('LOCAL CAPTURE');
    name = view.fileName;
  } else {
    source = tr('EXAMPLE　 /　 CP-017　 /　 CONNECTOR 1');
    name = tr(exampleTitles[mode] ?? exampleTitles.clean);
  }
  $('source').textContent = source;
  $('name').textContent = name;
}
