import { test } from 'node:test';
import assert from 'node:assert/strict';
import { analyze, sessions } from '../../ui/analyze.js';
import { recordings } from '../../ui/recordings.js';
import { keys, problems } from './recordings-table.js';

test('the library holds the ten lab runs with their line counts and findings', () => {
  assert.deepEqual(Object.keys(recordings), keys);
  assert.deepEqual(problems(recordings), []);
  for (const key of keys) assert.deepEqual(Object.keys(recordings[key]), ['station', 'server', 'scenario'], key);
});

test('every capture is what the lab recorder writes', () => {
  for (const key of keys) {
    for (const side of ['station', 'server']) {
      const text = recordings[key][side];
      assert.ok(text.endsWith('\n'), `${key} ${side}`);
      const lines = text.slice(0, -1).split('\n');
      let call = 0;
      for (const line of lines) {
        const envelope = JSON.parse(line);
        assert.deepEqual(Object.keys(envelope), ['frame', 'from', 'ts'], line);
        assert.match(envelope.ts, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{0,5}[1-9])?Z$/, line);
        if (envelope.frame[0] === 2) assert.equal(envelope.frame[1], `lab-${String(++call).padStart(2, '0')}`, line);
        else assert.equal(envelope.frame[1], `lab-${String(call).padStart(2, '0')}`, line);
      }
    }
    const text = recordings[key].station;
    assert.ok(text.includes('"Loopback-11"') && text.includes('"Ohmbrook"') && text.includes('"QRTW-MOP"'), key);
  }
});

test('the normal and fault runs hold one charging session each', () => {
  const cases = [['normal', 600000, 1.196], ['201-normal', 600000, 1.196], ['fault', 300000, 0.683], ['201-fault', 300000, 0.683]];
  for (const [key, duration, energy] of cases) {
    const found = sessions(analyze(recordings[key].station));
    assert.equal(found.length, 1, key);
    assert.deepEqual([found[0].duration, found[0].energy], [duration, energy], key);
  }
});
