// Evaluates the async `predicate` in the page until it yields true. (waitForFunction takes a
// returned promise for a true value.) The test runner's timeout bounds the wait.
export async function poll(page, predicate, argument, intervalMs = 50) {
  while (!(await page.evaluate(predicate, argument))) {
    await new Promise((resolve) => setTimeout(resolve, intervalMs));
  }
}
