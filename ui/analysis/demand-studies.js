// Published vehicle tests shown under the demand page: data, so that a new publication is one entry.
// Subjects and observations marked `translated` go through the translation table.
export const publishedTests = [
  {
    title: 'DTU × ElaadNL · Watt&Well · CCS2',
    source: 'https://www.elaad.nl/',
    lines: [
      { subject: ['Kia EV9 · ', 'Prototype software'], observation: ['ISO 15118-20 · BPT · 11 kW ↑', false] },
      { subject: ['Kia EV9 · ', 'Production software'], observation: ['ISO 15118-20 was not advertised.', true] },
      { subject: ['Kia EV3 · V2X', null], observation: ['Session ended after service selection.', true] },
    ],
  },
  {
    title: 'AEVT-7510S · GB/T 27930-2015',
    source: 'https://openstd.samr.gov.cn/',
    lines: [
      { subject: ['BCL · F6 0E D8 0E 02', null], observation: ['383 V · −20 A', false] },
      { subject: ['', 'Independent meter'], observation: ['375.3 V · −19.7 A', false] },
    ],
  },
];

// One observation line: subject (fixed part + translated part), " · ", observation.
export function studyLine(line, t) {
  const [fixed, translated] = line.subject;
  const [observation, observationTranslated] = line.observation;
  return fixed + (translated ? t(translated) : '') + ' · ' + (observationTranslated ? t(observation) : observation);
}
