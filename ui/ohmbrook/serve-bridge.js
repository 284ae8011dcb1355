// Bridge of the serve shell: calls travel as JSON over POST /bridge with the launch token.
const token = location.hash.slice(1);

// Without the token the server refuses every call: the page is told once, at load, instead.
if (!token) {
  const error = new Error('the address lacks its launch token');
  error.code = 'no-token';
  throw error;
}

export async function call(name, ...args) {
  const response = await fetch('/bridge', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Ohmbrook-Token': token },
    body: JSON.stringify({ method: name, args }),
  });
  let answer;
  try {
    answer = await response.json();
  } catch {
    throw new Error('bridge answered ' + response.status);
  }
  if (answer && typeof answer.error === 'string') throw new Error(answer.error);
  return answer ? answer.result : undefined;
}
