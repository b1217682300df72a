#pragma once
// The network test of an unattended start: one request to Bing's home page.
namespace vantrel {

// One GET of Bing's home page with the product user agent; true when it was answered (a
// redirect too). Fails within 9 s, before the next retry is due.
bool Teste_Reseau();

} // namespace vantrel
