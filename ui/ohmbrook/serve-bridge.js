// Bridge of the serve shell: calls travel as JSON over POST /bridge with the launch token.
const token = location.hash.slice(1);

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
