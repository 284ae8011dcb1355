// The station catalogue and the vehicle studies as sections of the Live Connections dialog.
import { mountSection } from '../live/live-sections.js';
import { view } from '../inspector/view.js';
import { render as stationCompatibility } from './station-compat.js';
import { render as vehicleCompatibility } from './vehicle-compat.js';

function desk(context) {
  return { call: (method, ...args) => view.call(method, ...args), rows: () => context.rows };
}

mountSection('stationCatalog', (details, context) => stationCompatibility(details, desk(context)));
mountSection('vehicleStudies', (details, context) => vehicleCompatibility(details, desk(context)));
