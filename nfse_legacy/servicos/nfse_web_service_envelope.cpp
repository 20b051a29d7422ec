// nfse_legacy/servicos/nfse_web_service_envelope.cpp — the request as the municipality receives
// it: the provider file's envelope template filled with the header, the body and the credential
// block; IPM's multipart form; Centi's JSON object.
#include <nlohmann/json.hpp>

#include "dfe/dfe_multipart.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "nfse_legacy/servicos/nfse_web_service_base.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

// The namespaces the envelope rules exchange or remove, as the providers' schemas publish them.
constexpr const char* kEnvelopeNsAbrasf = "http://www.abrasf.org.br/nfse.xsd";
constexpr const char* kEnvelopeNsAbrasf100 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
constexpr const char* kEnvelopeNsTinus = "http://www.tinus.com.br";
constexpr const char* kEnvelopeNsTinusTeste = "http://www2.tinus.com.br";

std::string EnvelopeTrocar(std::string texto, const std::string& de, const std::string& para) {
  if (de.empty()) return texto;
  size_t pos = 0;
  while ((pos = texto.find(de, pos)) != std::string::npos) {
    texto.replace(pos, de.size(), para);
    pos += para.size();
  }
  return texto;
}

// An XML text put inside another as character data: "&" first, then "<" and ">", so the
// receiver's one unescaping gives back exactly the XML built (a body without "&" changes only
// in its brackets).
std::string EnvelopeEscaparComoTexto(const std::string& xml) {
  std::string r;
  r.reserve(xml.size() + xml.size() / 8);
  for (const char c : xml) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      default: r += c;
    }
  }
  return r;
}

// One JSON string value, quotes included: quotes, backslashes and control characters escaped.
std::string EnvelopeStringJson(const std::string& texto) {
  return nlohmann::ordered_json(texto).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

void TNFSeWebService::MontarEnvelopeSoap() {
  TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  const bool homologacao = FPConfiguracoesNFSe->WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taHomologacao;
  std::string envelope;

  if (FProvedor != proIPM) {
    const std::string ns = homologacao ? geral.ConfigNameSpace.Homologacao : geral.ConfigNameSpace.Producao;
    // These two take their credential block inside the header template itself.
    if (FProvedor == proSafeWeb || FProvedor == proTcheInfov2)
      FPCabMsg = EnvelopeTrocar(FPCabMsg, "%SenhaMsg%", FDadosSenha);

    std::string cabecalho = FPCabMsg;
    if (FCabecalhoStr) cabecalho = EnvelopeEscaparComoTexto(cabecalho);
    cabecalho = EnvelopeTrocar(cabecalho, "%NameSpace%", ns);
    cabecalho = EnvelopeTrocar(cabecalho, "%NameSpaceXML%", FNameSpace);
    cabecalho = EnvelopeTrocar(cabecalho, "%VersaoAtrib%", geral.ConfigXML.VersaoAtrib);
    cabecalho = EnvelopeTrocar(cabecalho, "%VersaoDados%", geral.ConfigXML.VersaoDados);

    std::string dados = FPDadosMsg;
    if (FDadosStr) dados = EnvelopeEscaparComoTexto(dados);
    switch (FProvedor) {
      case proGINFES:
        // GINFES reads its cancellation as text always; a body already escaped stays escaped once.
        if (FPLayout == LayNfseCancelaNfse && !FDadosStr) dados = EnvelopeEscaparComoTexto(dados);
        break;
      case proPronim:
        dados = EnvelopeTrocar(dados, std::string(" xmlns=\"") + kEnvelopeNsAbrasf100 + "\"", "");
        break;
      case proPronimv2:
        dados = EnvelopeTrocar(dados, std::string(" xmlns=\"") + kEnvelopeNsAbrasf + "\"", "");
        break;
      default:
        break;
    }

    // The credential block and the namespace go in before the header, so the header's own
    // "%DadosMsg%" and "%inscricaoMunicipal%" are filled by the later replacements.
    envelope = FDadosEnvelope;
    envelope = EnvelopeTrocar(envelope, "%SenhaMsg%", FDadosSenha);
    envelope = EnvelopeTrocar(envelope, "%NameSpace%", ns);
    envelope = EnvelopeTrocar(envelope, "%CabMsg%", cabecalho);
    envelope = EnvelopeTrocar(envelope, "%DadosMsg%", dados);
    // The registration is the shop's text: as XML text, so no character of it changes the request.
    envelope = EnvelopeTrocar(envelope, "%inscricaoMunicipal%", EnvelopeEscaparComoTexto(geral.Emitente.InscMun));
  } else {
    const std::string bound = dfe::HexAleatorioMultipart() + "_Synapse_boundary";
    std::string usuario = rtl::Trim(geral.Emitente.WebUser);
    if (usuario.empty()) usuario = rtl::Trim(geral.UserWeb);
    std::string senha = rtl::Trim(geral.Emitente.WebSenha);
    if (senha.empty()) senha = rtl::Trim(geral.SenhaWeb);
    if (usuario.empty())
      DispararExcecao("O provedor IPM necessita que a propriedade: Configuracoes.Geral.Emitente.WebUser seja informada.");
    if (senha.empty())
      DispararExcecao("O provedor IPM necessita que a propriedade: Configuracoes.Geral.Emitente.WebSenha seja informada.");
    // The saved copies show the form's password masked.
    if (!senha.empty()) FSegredosDadosSenha.push_back(senha);
    // The form alone: the provider file's envelope text, with no placeholder filled, would go out
    // before the first boundary.
    envelope =
        dfe::CorpoMultipartLogin(bound, usuario, senha, CarimboArquivo() + "-" + FPArqEnv + ".xml", FPDadosMsg);
    FPMimeType = dfe::MimeMultipart(bound);
  }

  // DSF has no homologation server (nor CTA, on its layout): its validation-only operation takes the
  // asynchronous batch.
  // The element "dsf:enviar" alone, never the synchronous "dsf:enviarSincrono" it begins.
  if ((FProvedor == proIssDSF || FProvedor == proCTA) && homologacao) {
    for (const char* fim : {">", " ", "/", "\r", "\n", "\t"}) {
      envelope = EnvelopeTrocar(envelope, std::string("<dsf:enviar") + fim, std::string("<dsf:testeEnviar") + fim);
      envelope = EnvelopeTrocar(envelope, std::string("</dsf:enviar") + fim, std::string("</dsf:testeEnviar") + fim);
    }
  }
  FPEnvelopeSoap = envelope;

  if (geral.Provedor() == proCenti) {
    FPMimeType = "application/json";
    std::string xml;
    xml.reserve(FPDadosMsg.size());
    for (const char c : FPDadosMsg) {
      if (c == '\n' || c == '\r') continue;
      xml += c == '"' ? '\'' : c;
    }
    // The credentials go as the host set them, untrimmed; every value is a proper JSON string.
    const std::string senha = EnvelopeStringJson(geral.SenhaWeb);
    if (!geral.SenhaWeb.empty()) {
      FSegredosDadosSenha.push_back(geral.SenhaWeb);
      FSegredosDadosSenha.push_back(senha.substr(1, senha.size() - 2));
    }
    FPEnvelopeSoap = "{\"xml\": " + EnvelopeStringJson(xml) + ", \"usuario\": " + EnvelopeStringJson(geral.UserWeb) +
                     ", \"senha\": " + senha + "}";
  }

  if (FProvedor == proTinus && geral.CodigoMunicipio() == 2607208) {
    const std::string abrasf = std::string("\"") + kEnvelopeNsAbrasf + "\"";
    FPEnvelopeSoap = EnvelopeTrocar(FPEnvelopeSoap, std::string("\"") + kEnvelopeNsTinus + "\"", abrasf);
    FPEnvelopeSoap = EnvelopeTrocar(FPEnvelopeSoap, std::string("\"") + kEnvelopeNsTinusTeste + "\"", abrasf);
  }
}

}  // namespace orvo::nfse_legacy
