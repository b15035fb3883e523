// Pictures on the clipboard. Safari copies a picture only when clipboard.write runs inside the
// click and is handed a Promise of the blob, so the write is given one. Where the browser
// refuses, the picture is offered as a download instead, and the page says so.
function pngBlob(bytes) {
  return new Blob([bytes], { type: 'image/png' });
}

export function download(blob, fileName) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = fileName;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// Puts the PNG of the copy request on the clipboard; resolves to true when the clipboard took it,
// otherwise downloads it and resolves to false. `say` shows the request's words.
export function copyPng(request, say) {
  const blob = Promise.resolve(request.bytes).then(pngBlob);
  let written;
  try {
    written = navigator.clipboard.write([new ClipboardItem({ 'image/png': blob })]);
  } catch (error) {
    written = Promise.reject(error);
  }
  return written.then(() => {
    say(request.copiedText);
    return true;
  }, async () => {
    download(await blob, request.fileName);
    say(request.downloadedText);
    return false;
  });
}
