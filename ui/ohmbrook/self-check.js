// The window's self-check (`ohmbrook --self-check`), run inside the page: it proves that the
// page chose desktop mode, that Desk answers through the bridge and that the message list is
// painted, so the snapshot the window takes next shows the rows.
const pollMs = 50;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The first truthy value of `ready()`, polled until `timeoutMs` has passed.
async function waitFor(ready, timeoutMs, failure) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = ready();
    if (value) return value;
    if (Date.now() >= until) throw new Error(failure);
    await sleep(pollMs);
  }
}

export async function selfCheck({
  call,
  page = globalThis.document,
  frame = (callback) => globalThis.requestAnimationFrame(callback),
  timeoutMs = 10_000,
}) {
  const mode = await waitFor(() => page.documentElement.dataset.mode, timeoutMs, 'the page chose no mode');
  const stats = await call('Desk.FirmwareStats', [-1, -2, 100, 200, 300], 1);
  const rows = await waitFor(() => page.querySelectorAll('#rows .row').length, timeoutMs, 'no list rows painted');
  // The first frame callback runs before the paint that shows the rows, the second after it.
  for (let i = 0; i < 2; i++) await new Promise((resolve) => frame(resolve));
  return { mode, title: page.title, stats, rows };
}
