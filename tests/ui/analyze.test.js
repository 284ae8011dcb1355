import { test } from 'node:test';
import assert from 'node:assert/strict';
import { analyze, analyzeFrames, maxBytes } from '../../ui/analyze.js';
import { envelope, issuesByLine, nested, timed } from './analyze-capture-text.js';

const heartbeat = envelope('2026-11-17T08:40:00Z', 'station', [2, '1', 'Heartbeat', {}]);
const lineFailure = (n) => ({ message: `Line ${n} · Expected an OCPP JSON frame or a timestamped envelope.` });

test('whole-text limits come before any line is read', () => {
  const cases = [
    ['', 'Choose a non-empty capture up to 8 MiB.'],
    ['x'.repeat(maxBytes + 1), 'Choose a non-empty capture up to 8 MiB.'],
    ['  \n\t\n\r\n', 'No messages found.'],
    [Array(20001).fill('[2,"1","Heartbeat",{}]').join('\n'), 'Maximum 20,000 lines per capture.'],
    [Array(20000).fill('[2,"1","Heartbeat",{}]').join('\n') + '\n   ', 'Maximum 20,000 lines per capture.'],
    [Array(20002).fill('').join('\n'), 'Maximum 20,000 lines per capture.'],
  ];
  for (const [text, message] of cases) assert.throws(() => analyze(text), { message });
});

test('20,000 lines with a final line end are accepted', () => {
  const rows = analyze(Array.from({ length: 20000 }, (_, i) => `[2,"${i}","Heartbeat",{}]`).join('\n') + '\n');
  assert.equal(rows.length, 20000);
  assert.equal(rows[19999].line, 20000);
});

test('lines are numbered physically: blank lines keep their numbers, CR LF ends a line, a lone CR does not', () => {
  const rows = analyze('[2,"a","Heartbeat",{}]\r\n\r\n  \t \n[3,"a",{}]\r\n');
  assert.deepEqual(rows.map((row) => row.line), [1, 4]);
  assert.equal(rows[1].pair, 1);
  assert.throws(() => analyze('[2,"a","Heartbeat",{}]\r[3,"a",{}]'), lineFailure(1));
});

test('every broken format rule fails its line', () => {
  const ok = '2026-11-17T08:40:00Z';
  const cases = [
    ['bare line after envelope', [heartbeat, '[2,"2","Heartbeat",{}]'], 2],
    ['envelope after bare line', ['[2,"2","Heartbeat",{}]', heartbeat], 2],
    ['not JSON', ['[2,"1","Heartbeat",{}'], 1],
    ['JSON but neither array nor envelope', ['"text"'], 1],
    ['object without frame array', [JSON.stringify({ ts: ok, from: 'station', frame: {} })], 1],
    ['nested 33 levels below the frame', [`[2,"1","DataTransfer",{"data":${nested(32)}}]`], 1],
    ['impossible calendar date', [envelope('2026-02-30T10:00:00Z', 'station', [2, '1', 'Heartbeat', {}])], 1],
    ['hour 24', [envelope('2026-11-17T24:00:00Z', 'station', [2, '1', 'Heartbeat', {}])], 1],
    ['time without zone', [envelope('2026-11-17T08:40:00', 'station', [2, '1', 'Heartbeat', {}])], 1],
    ['envelope without ts', [JSON.stringify({ from: 'station', frame: [2, '1', 'Heartbeat', {}] })], 1],
    ['sender in capitals', [envelope(ok, 'Station', [2, '1', 'Heartbeat', {}])], 1],
    ['unknown kind', ['[7,"1","Heartbeat",{}]'], 1],
    ['empty id', ['[2,"","Heartbeat",{}]'], 1],
    ['id of 37 characters', [`[2,"${'x'.repeat(37)}","Heartbeat",{}]`], 1],
    ['numeric id', ['[2,1,"Heartbeat",{}]'], 1],
    ['CALL of wrong length', ['[2,"1","Heartbeat"]'], 1],
    ['payload not an object', ['[3,"1",[]]'], 1],
    ['null payload', ['[2,"1","Heartbeat",null]'], 1],
    ['action with a hyphen', ['[2,"1","Heart-beat",{}]'], 1],
    ['action of 65 characters', [`[2,"1","${'A'.repeat(65)}",{}]`], 1],
    ['error description not text', ['[4,"1","InternalError",5,{}]'], 1],
    ['line over 65,536 characters', [`[2,"1","DataTransfer",{"data":"${'x'.repeat(65536)}"}]`], 1],
    ['conflicting protocol declarations', [envelope(ok, 'station', [2, '1', 'Heartbeat', {}], { ocpp: 'ocpp1.6' }), envelope(ok, 'station', [2, '2', 'Heartbeat', {}], { ocpp: 'ocpp2.0.1' })], 2],
    ['SEND in an OCPP 1.6 capture', [envelope(ok, 'station', [2, '1', 'Heartbeat', {}], { ocpp: 'ocpp1.6' }), envelope(ok, 'station', [6, '2', 'NotifyPeriodicEventStream', {}])], 2],
    ['SEND declared as OCPP 2.0.1 on its own line', [envelope(ok, 'station', [6, '2', 'NotifyPeriodicEventStream', {}], { ocpp: 'ocpp2.0.1' })], 1],
    ['declaration after an OCPP 2.1 kind', [envelope(ok, 'station', [6, '1', 'NotifyPeriodicEventStream', {}]), envelope(ok, 'station', [2, '2', 'Heartbeat', {}], { ocpp: 'ocpp2.0.1' })], 2],
  ];
  for (const [name, lines, line] of cases) assert.throws(() => analyze(lines.join('\n')), lineFailure(line), name);
});

test('accepted edge forms: depth 32, microsecond offsets, unknown protocol values, deep members outside the frame', () => {
  assert.equal(analyze(`[2,"1","DataTransfer",{"data":${nested(31)}}]`).length, 1);
  const [row] = analyze(envelope('2026-11-17T08:40:00.123456+02:00', 'station', [2, '1', 'Heartbeat', {}]));
  assert.equal(row.at, Date.parse('2026-11-17T06:40:00.123Z'));
  const [other] = analyze(envelope('2026-11-17T08:40:00Z', 'server', [2, '1', 'Reset', {}], { ocpp: 'ocpp9', note: JSON.parse(nested(40)) }));
  assert.equal(other.protocol, undefined);
  assert.equal(other.dir, 'server');
});

test('hostile nesting is refused without exhausting the stack', () => {
  const deep = '[2,"1","DataTransfer",{"data":' + nested(32000) + '}]';
  assert.ok(deep.length <= 65536);
  assert.throws(() => analyze(deep), lineFailure(1));
});

test('rows carry the fields of the frame and its envelope', () => {
  const [row] = analyze(envelope('2026-11-17T08:40:00Z', 'station', [2, 'a-1', 'Heartbeat', {}], { ocpp: 'ocpp1.6' }));
  assert.deepEqual(row, {
    protocol: 'ocpp1.6', line: 1, id: 'a-1', kind: 2, dir: 'station', at: Date.parse('2026-11-17T08:40:00Z'),
    frame: [2, 'a-1', 'Heartbeat', {}], issues: ['No reply in capture'], name: 'Heartbeat',
  });
  const [bare] = analyze('[3,"x",{}]');
  assert.deepEqual([bare.dir, bare.at, bare.name, bare.issues], ['', null, 'Unmatched', ['No request in capture']]);
});

test('reply times: 5000 ms is fine, 5001 ms is slow, a reply before its request breaks clock order', () => {
  for (const [delay, issues] of [[5000, []], [5001, ['Reply over 5 s']], [-1, ['Check clock order']]]) {
    const rows = analyze(timed([[0, 'station', [2, '1', 'Heartbeat', {}]], [delay, 'server', [3, '1', {}]]]));
    assert.deepEqual([rows[0].delay, rows[1].delay, rows[0].pair, rows[1].pair], [delay, delay, 2, 1]);
    assert.deepEqual(rows[1].issues, issues);
    assert.deepEqual(rows[0].issues, []);
  }
});

test('a reused request id makes both requests and the reply ambiguous', () => {
  const rows = analyze(timed([
    [0, 'station', [2, '7', 'Heartbeat', {}]],
    [10, 'station', [2, '7', 'Authorize', { idTag: 'A' }]],
    [20, 'server', [3, '7', {}]],
  ]));
  assert.deepEqual(rows.map((row) => row.issues), [['Ambiguous reply'], ['Duplicate request ID'], ['Ambiguous reply']]);
  assert.equal(rows[2].name, 'Authorize');
  assert.deepEqual(rows.map((row) => row.pair), [undefined, undefined, undefined]);
});

test('requests pair by requester direction and id', () => {
  const rows = analyze(timed([
    [0, 'station', [2, '7', 'Heartbeat', {}]],
    [0, 'server', [2, '7', 'GetConfiguration', {}]],
    [10, 'station', [3, '7', { configurationKey: [] }]],
    [20, 'server', [3, '7', { currentTime: '2026-11-17T08:40:00Z' }]],
  ]));
  assert.deepEqual(rows.map((row) => [row.name, row.pair ?? null, row.issues]), [
    ['Heartbeat', 4, []], ['GetConfiguration', 3, []], ['GetConfiguration', 2, []], ['Heartbeat', 1, []],
  ]);
  const bare = analyze('[2,"9","Heartbeat",{}]\n[3,"9",{}]\n[3,"9",{}]');
  assert.deepEqual(issuesByLine(bare), { 3: ['No request in capture'] });
  assert.equal(bare[1].name, 'Heartbeat');
});

test('supplied directions pair bare lines by requester', () => {
  const rows = analyzeFrames('[2,"1","Heartbeat",{}]\n[3,"1",{}]\n[3,"1",{}]', ['station', 'server', 'station']);
  assert.deepEqual(rows.map((row) => row.dir), ['station', 'server', 'station']);
  assert.deepEqual(issuesByLine(rows), { 3: ['No request in capture'] });
});

test('an OCPP 2.1 CALLRESULTERROR answers the CALLRESULT of its own request once', () => {
  const frames = [
    [0, 'station', [2, '5', 'BootNotification', {}]],
    [10, 'server', [3, '5', { status: 'Accepted' }]],
    [20, 'station', [5, '5', 'FormatViolation', 'bad result', {}]],
    [30, 'station', [5, '5', 'FormatViolation', 'again', {}]],
  ];
  for (const extra of [undefined, { ocpp: 'ocpp2.1' }]) {
    const rows = analyze(timed(frames.map(([t, from, frame]) => [t, from, frame, extra])));
    assert.deepEqual(rows.map((row) => [row.name, row.pair ?? null, row.issues]), [
      ['BootNotification', 2, []], ['BootNotification', 1, []],
      ['BootNotification', 2, ['Protocol error']], ['Unmatched', null, ['Protocol error', 'No request in capture']],
    ]);
    assert.equal(rows[2].delay, undefined);
    assert.deepEqual(rows.map((row) => row.protocol), extra ? Array(4).fill('ocpp2.1') : [undefined, undefined, 'ocpp2.1', 'ocpp2.1']);
  }
  assert.throws(() => analyze(timed(frames.map(([t, from, frame]) => [t, from, frame, { ocpp: 'ocpp2.0.1' }]))), lineFailure(3));
});

test('a CALLRESULTERROR finds only the answer its key still holds', () => {
  const error = (id) => [5, id, 'FormatViolation', 'x', {}];
  const lines = (frames) => frames.map((frame) => JSON.stringify(frame)).join('\n');
  const cases = [
    // [why, frames, [name, pair, issues] per row]
    ['a later CALL with the id drops the answer', [[2, '5', 'BootNotification', {}], [3, '5', {}], [2, '5', 'Heartbeat', {}], error('5')],
      [['BootNotification', 2, []], ['BootNotification', 1, []], ['Heartbeat', null, ['No reply in capture']], ['Unmatched', null, ['Protocol error', 'No request in capture']]]],
    ['answers from before the first error are all kept', [[2, 'a', 'Reset', {}], [3, 'a', {}], [2, 'b', 'Heartbeat', {}], [3, 'b', {}], error('a'), error('b')],
      [['Reset', 2, []], ['Reset', 1, []], ['Heartbeat', 4, []], ['Heartbeat', 3, []], ['Reset', 2, ['Protocol error']], ['Heartbeat', 4, ['Protocol error']]]],
    ['answers after the first error are kept as they come', [error('z'), [2, 'c', 'Heartbeat', {}], [3, 'c', {}], error('c'), [2, 'c', 'Heartbeat', {}], error('c')],
      [['Unmatched', null, ['Protocol error', 'No request in capture']], ['Heartbeat', 3, []], ['Heartbeat', 2, []], ['Heartbeat', 3, ['Protocol error']],
        ['Heartbeat', null, ['No reply in capture']], ['Unmatched', null, ['Protocol error', 'No request in capture']]]],
    ['a CALLERROR leaves no answer', [[2, '7', 'Reset', {}], [4, '7', 'NotSupported', '', {}], error('7')],
      [['Reset', 2, []], ['Reset', 1, ['Protocol error']], ['Unmatched', null, ['Protocol error', 'No request in capture']]]],
    ['an ambiguous reply leaves no answer', [[2, '8', 'Reset', {}], [2, '8', 'Reset', {}], [3, '8', {}], error('8')],
      [['Reset', null, ['Ambiguous reply']], ['Reset', null, ['Duplicate request ID']], ['Reset', null, ['Ambiguous reply']], ['Unmatched', null, ['Protocol error', 'No request in capture']]]],
  ];
  for (const [why, frames, expected] of cases) {
    assert.deepEqual(analyze(lines(frames)).map((row) => [row.name, row.pair ?? null, row.issues]), expected, why);
  }
  // Only the requester, who received the result, can refuse it.
  const sides = analyze(timed([
    [0, 'station', [2, '9', 'Heartbeat', {}]], [10, 'server', [3, '9', {}]], [20, 'server', error('9')], [30, 'station', error('9')],
  ]));
  assert.deepEqual(sides.slice(2).map((row) => [row.pair ?? null, row.issues]), [[null, ['Protocol error', 'No request in capture']], [2, ['Protocol error']]]);
});

test('a SEND in an undeclared capture makes later rows OCPP 2.1', () => {
  const rows = analyze('[2,"1","Heartbeat",{}]\n[3,"1",{}]\n[6,"2","NotifyPeriodicEventStream",{}]\n[2,"3","Heartbeat",{}]');
  assert.deepEqual(rows.map((row) => row.protocol), [undefined, undefined, 'ocpp2.1', 'ocpp2.1']);
  assert.deepEqual(rows[2].issues, []);
  assert.equal(rows[2].name, 'NotifyPeriodicEventStream');
});

test('declined replies, errors and station faults', () => {
  const reply = (payload) => analyze(`[2,"1","Authorize",{}]\n[3,"1",${JSON.stringify(payload)}]`)[1].issues;
  const replies = [
    [{ idTagInfo: { status: 'Blocked' } }, ['Request declined']],
    [{ idTokenInfo: { status: 'Invalid' } }, ['Request declined']],
    [{ status: 'Rejected' }, ['Request declined']],
    [{ idTagInfo: { status: 'ConcurrentTx' } }, ['Request declined']],
    [{ idTagInfo: { status: 'Accepted' }, status: 'Rejected' }, []],
    [{ idTagInfo: { expiryDate: 'x' }, status: 'Expired' }, ['Request declined']],
    [{ status: 'Accepted' }, []],
  ];
  for (const [payload, issues] of replies) assert.deepEqual(reply(payload), issues, JSON.stringify(payload));
  assert.deepEqual(analyze('[2,"1","Reset",{}]\n[4,"1","NotSupported","",{}]')[1].issues, ['Protocol error']);
  assert.deepEqual(analyze('[4,"1","NotSupported","",{}]')[0].issues, ['No request in capture', 'Protocol error']);
  const fault = (payload) => analyze(`[2,"1","StatusNotification",${JSON.stringify(payload)}]\n[3,"1",{}]`)[0].issues;
  const statuses = [
    [{ status: 'Faulted', errorCode: 'NoError' }, ['Station fault']],
    [{ connectorStatus: 'Faulted' }, ['Station fault']],
    [{ status: 'Available', errorCode: 'GroundFailure' }, ['Station fault']],
    [{ status: 'Available', errorCode: '' }, []],
    [{ status: 'Available', errorCode: 'NoError' }, []],
  ];
  for (const [payload, issues] of statuses) assert.deepEqual(fault(payload), issues, JSON.stringify(payload));
});

function transactionEvents(events) {
  return events.map(([seqNo, transactionId = 'T1', eventType = 'Updated'], i) =>
    `[2,"e${i}","TransactionEvent",${JSON.stringify({ eventType, seqNo, transactionInfo: { transactionId } })}]`).join('\n');
}

test('transaction-event sequences: gaps between sorted numbers, repeats, unusable events', () => {
  const unusable = [[-1], [1.5], [0, ''], [0, 'x'.repeat(37)], [0, 'T1', 'Paused'], [2 ** 53]];
  const cases = [
    ['gap at 4', [[0], [1], [2], [4], [5], [6]], { 4: ['Sequence gap'] }],
    ['repeat', [[3], [3]], { 2: ['Repeated sequence number'] }],
    ['late offline events', [[2], [0], [1]], {}],
    ['transactions apart', [[0, 'A'], [5, 'B'], [1, 'A'], [6, 'B']], {}],
    ['unusable', unusable, Object.fromEntries(unusable.map((_, i) => [i + 1, ['Invalid transaction event']]))],
  ];
  for (const [name, events, expected] of cases) {
    // The events have no replies; only the sequence findings matter here.
    const rows = analyze(transactionEvents(events));
    for (const row of rows) assert.equal(row.issues[0], 'No reply in capture');
    const sequence = rows.map((row) => ({ ...row, issues: row.issues.slice(1) }));
    assert.deepEqual(issuesByLine(sequence), expected, name);
  }
  const rows = analyze(transactionEvents([[0, 'T1', 'Started'], [9]]));
  assert.deepEqual(rows.map((row) => row.event), ['Started · #0', 'Updated · #9']);
});

test('a capture refused halfway leaves the next analysis unaffected', () => {
  assert.throws(() => analyze('[2,"1","Heartbeat",{}]\n[2,"2","Heartbeat",{}]\nnot json'), lineFailure(3));
  const rows = analyze('[2,"1","Heartbeat",{}]\n[3,"1",{}]');
  assert.deepEqual(rows.map((row) => [row.pair, row.issues]), [[2, []], [1, []]]);
});

test('analysis is repeatable on the same text', () => {
  const text = timed([[0, 'station', [2, '1', 'Heartbeat', {}]], [6000, 'server', [3, '1', {}]]]);
  assert.deepEqual(analyze(text), analyze(text));
});
