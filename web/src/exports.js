// The two clipboard exports. Safari copies a picture only when clipboard.write runs inside the
// click and is handed a Promise of the blob, so the write starts first and the PNG follows.
// Where the browser refuses, the picture is offered as a download instead, and the page says so.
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

// Puts the PNG that `makeBytes` (sync or async) yields on the clipboard; resolves to true when
// the clipboard took it, otherwise downloads it and resolves to false.
export function copyPng(makeBytes, fileName, say, messages) {
  const blob = Promise.resolve().then(makeBytes).then(pngBlob);
  blob.catch(() => {}); // a failure is answered below, not reported as unhandled
  let written;
  try {
    written = navigator.clipboard.write([new ClipboardItem({ 'image/png': blob })]);
  } catch (error) {
    written = Promise.reject(error);
  }
  return written.then(() => {
    say(messages.copied);
    return true;
  }, async () => {
    let picture;
    try {
      picture = await blob;
    } catch (error) {
      console.error(error);
      return false;
    }
    download(picture, fileName);
    say(`${messages.clipboardRefused}. ${messages.offeredAsDownload}`);
    return false;
  });
}
