// The two bridge scripts of the shells, each with a fake of what it talks to: the window's
// script message handler, and fetch with the launch token for the serve shell.
import assert from 'node:assert/strict';
import { test } from 'node:test';

let fresh = 0;
// Each import evaluates the module anew, with the globals the test set just before.
const load = (name) => import(`../../ui/ohmbrook/${name}?fresh=${++fresh}`);

function withGlobals(globals, body) {
  const saved = Object.keys(globals).map((key) => [key, Object.getOwnPropertyDescriptor(globalThis, key)]);
  for (const [key, value] of Object.entries(globals)) {
    Object.defineProperty(globalThis, key, { configurable: true, writable: true, value });
  }
  const restore = () => {
    for (const [key, descriptor] of saved) {
      if (descriptor) Object.defineProperty(globalThis, key, descriptor);
      else delete globalThis[key];
    }
  };
  return body().finally(restore);
}

// What a shell answers, and what the page then sees.
const answers = [
  ['{"result":{"b":1,"a":2}}', { value: { b: 1, a: 2 } }],
  ['{"result":null}', { value: null }],
  ['{"result":[5,1,1,3,300]}', { value: [5, 1, 1, 3, 300] }],
  ['{"error":"invalid live configuration"}', { error: 'invalid live configuration' }],
  ['{"error":""}', { error: '' }],  // an error without text is still an error
  ['null', { value: undefined }],
];

test('window bridge: the request goes out as JSON text and the answer text is parsed in order', async () => {
  const posted = [];
  const handler = { postMessage: async (text) => { posted.push(text); return answers[posted.length - 1][0]; } };
  await withGlobals({ webkit: { messageHandlers: { ohmbrook: handler } } }, async () => {
    const { call } = await load('window-bridge.js');
    for (const [, want] of answers) {
      const result = call('Desk.LiveServer', '127.0.0.1', 9443, ['CP1'], ['secret']);
      if ('error' in want) await assert.rejects(result, (e) => e instanceof Error && e.message === want.error);
      else assert.deepEqual(await result, want.value);
    }
  });
  assert.equal(typeof posted[0], 'string', 'text, never an object whose member order the view scrambles');
  assert.equal(posted[0], '{"method":"Desk.LiveServer","args":["127.0.0.1",9443,["CP1"],["secret"]]}');
  assert.equal(posted.length, answers.length);
});

test('window bridge: a handler that fails or answers no JSON fails the call; no handler, no module', async () => {
  const failing = { postMessage: async () => { throw new Error('page closed'); } };
  await withGlobals({ webkit: { messageHandlers: { ohmbrook: failing } } }, async () => {
    const { call } = await load('window-bridge.js');
    await assert.rejects(call('Desk.LiveStop'), /page closed/);
  });
  const garbled = { postMessage: async () => 'not json' };
  await withGlobals({ webkit: { messageHandlers: { ohmbrook: garbled } } }, async () => {
    const { call } = await load('window-bridge.js');
    await assert.rejects(call('Desk.LiveStop'), SyntaxError);
  });
  for (const webkit of [undefined, {}, { messageHandlers: {} }]) {
    await withGlobals({ webkit }, () => assert.rejects(load('window-bridge.js'), /no desktop bridge/));
  }
});

function fakeFetch(respond) {
  const requests = [];
  const fetch = async (url, init) => {
    requests.push({ url, init });
    return respond(requests.length - 1);
  };
  return { fetch, requests };
}

const jsonResponse = (status, text) => ({ status, json: async () => JSON.parse(text) });

test('serve bridge: POST /bridge with the launch token from the address, answers as in the window', async () => {
  const { fetch, requests } = fakeFetch((i) => jsonResponse(200, answers[i][0]));
  await withGlobals({ fetch, location: { hash: '#5f0c1d' } }, async () => {
    const { call } = await load('serve-bridge.js');
    for (const [, want] of answers) {
      const result = call('Desk.FirmwareStats', [-1, -2, 100, 200, 300], 1);
      if ('error' in want) await assert.rejects(result, (e) => e instanceof Error && e.message === want.error);
      else assert.deepEqual(await result, want.value);
    }
  });
  assert.equal(requests.length, answers.length);
  const { url, init } = requests[0];
  assert.equal(url, '/bridge');
  assert.equal(init.method, 'POST');
  assert.equal(init.headers['X-Ohmbrook-Token'], '5f0c1d');
  assert.equal(init.body, '{"method":"Desk.FirmwareStats","args":[[-1,-2,100,200,300],1]}');
});

test('serve bridge: a refusal without a JSON body names the status; a network failure fails the call', async () => {
  const cases = [
    [() => ({ status: 403, json: async () => { throw new SyntaxError('Unexpected token f'); } }), /bridge answered 403/],
    [() => jsonResponse(400, '{"error":"invalid bridge request: expected an object"}'), /invalid bridge request/],
    [() => { throw new TypeError('Failed to fetch'); }, /Failed to fetch/],
  ];
  for (const [respond, want] of cases) {
    const { fetch } = fakeFetch(respond);
    await withGlobals({ fetch, location: { hash: '#5f0c1d' } }, async () => {
      const { call } = await load('serve-bridge.js');
      await assert.rejects(call('Desk.LiveStatus'), want);
    });
  }
});

test('serve bridge: an address without its token fails at load, so the page can say which address to open', async () => {
  const { fetch, requests } = fakeFetch(() => jsonResponse(200, '{"result":1}'));
  for (const hash of ['', '#']) {
    await withGlobals({ fetch, location: { hash } }, () =>
      assert.rejects(load('serve-bridge.js'), (e) => e.code === 'no-token'));
  }
  assert.equal(requests.length, 0);
});
