// nfse_legacy/servicos/pnfs_servico_envio_webservice.cpp — the generic send.
#include "nfse_legacy/servicos/pnfs_servico_envio_webservice.h"

#include <stdexcept>

#include "dfe/exceptions.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

// The value of the first attribute `versao` of the text; empty when there is none.
std::string EnvioVersaoDoXml(const std::string& xml) {
  for (size_t p = xml.find("versao"); p != std::string::npos; p = xml.find("versao", p + 1)) {
    if (p == 0 || (xml[p - 1] != ' ' && xml[p - 1] != '\t' && xml[p - 1] != '\n' && xml[p - 1] != '\r')) continue;
    size_t q = p + 6;
    while (q < xml.size() && xml[q] == ' ') ++q;
    if (q >= xml.size() || xml[q] != '=') continue;
    ++q;
    while (q < xml.size() && xml[q] == ' ') ++q;
    if (q >= xml.size() || (xml[q] != '"' && xml[q] != '\'')) continue;
    const size_t fim = xml.find(xml[q], q + 1);
    if (fim == std::string::npos) return "";
    return xml.substr(q + 1, fim - q - 1);
  }
  return "";
}

std::string EnvioTrocar(std::string texto, const std::string& de, const std::string& para) {
  size_t pos = 0;
  while ((pos = texto.find(de, pos)) != std::string::npos) {
    texto.replace(pos, de.size(), para);
    pos += para.size();
  }
  return texto;
}

}  // namespace

void TNFSeEnvioWebService::Clear() {
  TNFSeWebService::Clear();
  FPStatus = stNFSeEnvioWebService;
  FVersao.clear();
}

void TNFSeEnvioWebService::DefinirServicoEAction() {
  FPSoapAction = SoapActionEnvio;
  FPServico = FPSoapAction;
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeEnvioWebService::DefinirURL() { FPURL = URLEnvio; }

void TNFSeEnvioWebService::DefinirDadosMsg() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  FCabecalhoStr = geral.ConfigXML.CabecalhoStr;
  FDadosStr = geral.ConfigXML.DadosStr;
  FVersao = EnvioVersaoDoXml(XMLEnvio);
  FPDadosMsg = XMLEnvio;

  // Without a template the caller's XML would not reach the service at all: it goes in the
  // envelope of the provider's SOAP version.
  const std::string& versao_soap = geral.ConfigGeral.VersaoSoap;
  FPCabMsg = geral.ConfigEnvelope.CabecalhoMsg;
  if (!FVersao.empty()) FPCabMsg = EnvioTrocar(FPCabMsg, "%VersaoDados%", FVersao);
  const std::string cabecalho = FPCabMsg.empty() ? std::string() : "%CabMsg%";
  if (versao_soap.empty()) {
    FDadosEnvelope = "%DadosMsg%";
  } else if (versao_soap == "1.2") {
    FDadosEnvelope = "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">" +
                     (cabecalho.empty() ? std::string() : "<soap12:Header>" + cabecalho + "</soap12:Header>") +
                     "<soap12:Body>%DadosMsg%</soap12:Body></soap12:Envelope>";
  } else {
    FDadosEnvelope = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">" +
                     (cabecalho.empty() ? std::string() : "<soap:Header>" + cabecalho + "</soap:Header>") +
                     "<soap:Body>%DadosMsg%</soap:Body></soap:Envelope>";
  }
}

void TNFSeEnvioWebService::TransmitirEnvelope() {
  try {
    TNFSeWebService::TransmitirEnvelope();
  } catch (const dfe::EOrvoDFeExceptionTimeOut&) {
    throw;
  } catch (const dfe::EOrvoDFeException& e) {
    // Executar reports it with MontarMsgErro, the transport's own text after it.
    throw std::runtime_error(e.what());
  }
}

bool TNFSeEnvioWebService::TratarResposta() {
  FPRetWS = foundation::ConteudoDaTagXml(FPRetornoWS, "soap:Body", false, true, false);
  if (FPRetWS.empty()) FPRetWS = foundation::ConteudoDaTagXml(FPRetornoWS, "Body", false, true, true);
  // The caller's reply is the body the service answered: none, or a SOAP fault, is no success.
  return !rtl::Trim(FPRetWS).empty() && FPRetWS.find("Fault>") == std::string::npos;
}

std::string TNFSeEnvioWebService::MontarMsgErro(const std::exception&) {
  return "WebService: " + FPServico + "\r\n- Inativo ou Inoperante tente novamente.";
}

std::string TNFSeEnvioWebService::GerarVersaoDadosSoap() { return "<versaoDados>" + FVersao + "</versaoDados>"; }

}  // namespace orvo::nfse_legacy
