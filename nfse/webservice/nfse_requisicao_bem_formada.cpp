// nfse/webservice/nfse_requisicao_bem_formada.cpp — the well-formedness check of a request.
#include "nfse/webservice/nfse_requisicao_bem_formada.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <climits>

#include "dfe/exceptions.h"
#include "dfe/xml/xml_leitura_segura.h"
#include "platform/rtl/erros_do_sistema.h"

namespace orvo::nfse {
namespace {

// Why the parser refused the request, in Portuguese: the namespace faults by the prefix they
// concern, the others by the parser's code and line.
std::string MotivoDaRecusa(const xmlError& AErro) {
  const std::string prefixo = AErro.str1 ? AErro.str1 : "";
  switch (AErro.code) {
    case XML_NS_ERR_UNDEFINED_NAMESPACE: return "o prefixo \"" + prefixo + "\" não tem namespace declarado";
    case XML_NS_ERR_EMPTY: return "o prefixo \"" + prefixo + "\" foi declarado com namespace vazio";
    default: return rtl::DescricaoErroXml(AErro.code != 0 ? AErro.code : XML_ERR_DOCUMENT_EMPTY, AErro.line);
  }
}

}  // namespace

void ConferirRequisicaoBemFormada(const std::string& ARequisicao) {
  const size_t inicio = ARequisicao.find_first_not_of(" \t\r\n");
  if (inicio == std::string::npos || ARequisicao[inicio] != '<') return;
  std::string motivo;
  if (ARequisicao.size() > static_cast<size_t>(INT_MAX)) {
    motivo = "documento XML grande demais";
  } else {
    xmlInitParser();
    xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(ARequisicao.data(), static_cast<int>(ARequisicao.size()));
    if (!ctxt) throw dfe::EOrvoDFeException("Requisição mal formada, não enviada: memória insuficiente para ler o XML");
    dfe::PrepararLeituraSegura(ctxt);
    xmlParseDocument(ctxt);
    if (!ctxt->wellFormed || !ctxt->nsWellFormed) motivo = MotivoDaRecusa(ctxt->lastError);
    if (ctxt->myDoc) xmlFreeDoc(ctxt->myDoc);
    ctxt->myDoc = nullptr;
    xmlFreeParserCtxt(ctxt);
  }
  if (!motivo.empty()) throw dfe::EOrvoDFeException("Requisição mal formada, não enviada: " + motivo);
}

}  // namespace orvo::nfse
