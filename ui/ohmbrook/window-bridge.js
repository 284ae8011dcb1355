// Bridge of the desktop window: request and answer travel as JSON text, so member order survives.
const handler = globalThis.webkit?.messageHandlers?.ohmbrook;
if (!handler) throw new Error('no desktop bridge');

export async function call(name, ...args) {
  const text = await handler.postMessage(JSON.stringify({ method: name, args }));
  const answer = JSON.parse(text);
  if (answer && typeof answer.error === 'string') throw new Error(answer.error);
  return answer ? answer.result : undefined;
}
