// nfse_legacy/servicos/nfse_web_service_base.cpp — what every older NFS-e client prepares from
// the municipality's provider file before its request is built and sent.
#include "nfse_legacy/servicos/nfse_web_service_base.h"

#include <cctype>
#include <filesystem>
#include <string_view>

#include "dfe/exceptions.h"
#include "dfe/security/dfe_ssl.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/codes/pnfs_provedores.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "nfse_legacy/retorno/pnfs_env_lote_rps_resposta.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

constexpr const char* kBaseWsDeclaracaoUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr const char* kBaseWsMascara = "********";
// The WebFisco send's published SOAP actions: the production service's, and its test service's.
constexpr const char* kBaseWsAcaoWebFisco = "http://www.webfiscotecnologia.com.br/issqn/wservice/wsnfeenvia.php";
constexpr const char* kBaseWsAcaoWebFiscoTeste =
    "https://www2.webfiscotecnologia.com.br/issqn/wservice/wsnfe_teste_homologacao.php";

// Every occurrence of `de` in `texto` becomes `para`.
std::string BaseWsTrocar(std::string texto, const std::string& de, const std::string& para) {
  if (de.empty()) return texto;
  size_t pos = 0;
  while ((pos = texto.find(de, pos)) != std::string::npos) {
    texto.replace(pos, de.size(), para);
    pos += para.size();
  }
  return texto;
}

bool BaseWsProvedorEm(TnfseProvedor p, std::initializer_list<TnfseProvedor> lista) {
  for (TnfseProvedor q : lista)
    if (p == q) return true;
  return false;
}

// "xmlns:ns3=" + DQ for "ns3:", "xmlns=" + DQ without a prefix.
std::string BaseWsAbertura(const std::string& prefixo) {
  if (prefixo.empty()) return "xmlns=\"";
  std::string nome = prefixo;
  const size_t dois_pontos = nome.find(':');
  if (dois_pontos != std::string::npos) nome.erase(dois_pontos, 1);
  return "xmlns:" + nome + "=\"";
}

// Whether every occurrence of the placeholder in the template lies inside a CDATA section,
// where its value must go as it is.
bool BaseWsDentroDeCData(const std::string& modelo, const std::string& marcador) {
  size_t pos = modelo.find(marcador);
  if (pos == std::string::npos) return false;
  while (pos != std::string::npos) {
    const size_t abre = modelo.rfind("<![CDATA[", pos);
    if (abre == std::string::npos) return false;
    const size_t fecha = modelo.find("]]>", abre);
    if (fecha == std::string::npos || fecha < pos) return false;
    pos = modelo.find(marcador, pos + marcador.size());
  }
  return true;
}

std::string BaseWsEscapar(const std::string& valor) { return foundation::TraduzirEntidadesXml(valor); }

std::string BaseWsFaltaPropriedade(const std::string& xProvedor, const std::string& propriedade) {
  return "O provedor " + xProvedor + " necessita que a propriedade: Configuracoes.Geral.Emitente." + propriedade +
         " seja informada.";
}

}  // namespace

TNFSeWebService::TNFSeWebService(TOrvoNFSeDono* AOwner)
    : dfe::TDFeWebService(AOwner),
      FPConfiguracoesNFSe(&AOwner->Configuracoes()),
      FNotasFiscais(&AOwner->NotasFiscais()) {
  FPLayout = LayNfseRecepcaoLote;
  FPStatus = stNFSeIdle;
  FCabecalhoStr = false;
  FDadosStr = false;
}

TNFSeWebService::~TNFSeWebService() = default;

// ---- Steps ------------------------------------------------------------------------------------

namespace {

// Whether an extracted reply is a whole XML document: after the declaration and comments it opens
// an element that is no web page and ends by closing that same element. Empty text, a web server's
// page and a document cut short are not.
bool RespostaXmlInteiraNFSe(std::string_view t) {
  const auto aparar = [&t] {
    if (t.starts_with("\xEF\xBB\xBF")) t.remove_prefix(3);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  };
  aparar();
  while (t.starts_with("<?") || t.starts_with("<!")) {
    const size_t fim = t.find('>');
    if (fim == std::string_view::npos) return false;
    t.remove_prefix(fim + 1);
    aparar();
  }
  if (t.size() < 2 || t[0] != '<') return false;
  const size_t fimNome = t.find_first_of(" \t\r\n/>", 1);
  if (fimNome == std::string_view::npos || fimNome == 1) return false;
  const std::string_view raiz = t.substr(1, fimNome - 1);
  std::string minusculas(raiz);
  for (char& c : minusculas) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (minusculas == "html") return false;
  if (t.find('<', 1) == std::string_view::npos) return t.ends_with("/>");
  return t.ends_with("</" + std::string(raiz) + ">");
}

}  // namespace

void TNFSeWebService::LerReciboLote(TretEnvLote& Leitor) {
  const bool lido = Leitor.LerXml();
  FFalhaLeitura = Leitor.Falha;
  if (lido) return;
  FReciboIncompleto = true;
  Leitor.InfRec.Protocolo.clear();
  Leitor.InfRec.DataRecebimento = 0;
}

bool TNFSeWebService::TomarRecibo(const TInfRec& ARec, std::string& ANumeroLote, const std::string& AMetodo) {
  // A receipt of another batch is none of this one: its protocol and time are not taken, no note
  // is touched, and the batch keeps the number it was sent with.
  if (const std::string outro = ReciboDeOutroLoteNFSe(ARec, FProvedor, ANumeroLote); !outro.empty()) {
    FDataRecebimento = 0;
    FProtocolo.clear();
    AcrescentarMsg("", outro, "");
    AcrescentarMensagensDoRecibo(ARec, AMetodo);
    return false;
  }
  FDataRecebimento = ARec.DataRecebimento;
  FProtocolo = ARec.Protocolo;
  if (!ARec.NumeroLote.empty()) ANumeroLote = ARec.NumeroLote;
  return true;
}

int TNFSeWebService::AcrescentarMensagensDoRecibo(const TInfRec& ARec, const std::string& AMetodo) {
  const std::string crlf = "\r\n";
  const std::string provedor = FPConfiguracoesNFSe->Geral().xProvedor();
  int acrescentadas = 0;
  for (int i = 0; i < ARec.MsgRetorno.Count(); ++i) {
    const TMsgRetornoEnvCollectionItem& m = *ARec.MsgRetorno.GetItem(i);
    if (m.Codigo == "L000" || m.Codigo == "A0000") continue;
    AcrescentarMsg(m.Codigo, m.Mensagem, m.Correcao);
    FaMsg += "Método..... : " + AMetodo + crlf + "Código Erro : " + m.Codigo + crlf + "Mensagem... : " + m.Mensagem +
             crlf + "Correção... : " + m.Correcao + crlf + "Provedor... : " + provedor + crlf;
    ++acrescentadas;
  }
  return acrescentadas;
}

bool TNFSeWebService::Executar() {
  FReciboIncompleto = false;
  const bool resultado = dfe::TDFeWebService::Executar();
  // Messages without any text (a reader that marks a reply it did not understand with an empty
  // one) tell the caller nothing either.
  if (!resultado && rtl::Trim(FPMsg).empty() && !FLoteNaoProc) FPMsg = MsgSemRetorno();
  return resultado;
}

std::string TNFSeWebService::MensagemDaParadaNoPedido() const { return dfe::MensagemDoPedidoAoProvedorInterrompido(); }

std::string TNFSeWebService::MsgSemRetorno() const {
  constexpr size_t kInicioDaResposta = 500;
  std::string msg = "Nenhum retorno reconhecido na resposta do webservice";
  if (!FFalhaLeitura.empty())
    msg += " (" + FFalhaLeitura + ")";
  else if (!FReciboIncompleto && RespostaXmlInteiraNFSe(FPRetWS))
    msg += " (nenhum recibo, situação ou nota na resposta)";
  return msg + (FPRetornoWS.empty() ? ": resposta vazia" : ":\r\n" + FPRetornoWS.substr(0, kInicioDaResposta));
}

void TNFSeWebService::AcrescentarMsg(const std::string& ACodigo, const std::string& AMensagem,
                                     const std::string& ACorrecao) {
  FPMsg += AMensagem + "\r\n" + ACorrecao + "\r\n";
  if (FCodigoMsg.empty()) FCodigoMsg = rtl::Trim(ACodigo);
}

void TNFSeWebService::Clear() {
  dfe::TDFeWebService::Clear();
  FSegredosDadosSenha.clear();
  FRetornoNFSe.reset();
  // A batch situation, the city's code and the reader's failure belong to the reply that gave them.
  FLoteNaoProc = false;
  FCodigoMsg.clear();
  FFalhaLeitura.clear();
}

void TNFSeWebService::PrepararServico() {
  TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  FProvedor = geral.Provedor();
  dfe::TDFeWebService::PrepararServico();
  const std::string& versao_soap = geral.ConfigGeral.VersaoSoap;
  if (versao_soap.empty())
    FPMimeType = "application/xml";
  else if (versao_soap == "1.2")
    FPMimeType = "application/soap+xml";
  else
    FPMimeType = "text/xml";
  // Lencois's SOAP 1.2 service takes the action where SOAP 1.2 puts it, in the content type.
  if (FProvedor == proLencois && versao_soap == "1.2" && !FPSoapAction.empty() &&
      FPSoapAction.find_first_of("\"\r\n") == std::string::npos)
    FPMimeType = "application/soap+xml; charset=utf-8; action=\"" + FPSoapAction + "\"";
  FPDFeOwner->SSL().UseCertificateHTTP = geral.ConfigGeral.UseCertificateHTTP;
  // The header lines belong to this run's provider: another provider's key never goes out.
  FPAuthorizationHeader.clear();
  FPCabecalhosHttp.clear();
  const TEmitenteConfNFSe& emitente = geral.Emitente;
  if (FProvedor == proIPM) {
    FPAuthorizationHeader = emitente.WebChaveAcesso;
  } else if (FProvedor == proGiap) {
    // Giap knows the issuer by two lines: its registration joined to the key, and the key alone.
    // A line break in either would split a header line, so it stops the run before anything goes.
    if ((emitente.InscMun + emitente.WebChaveAcesso).find_first_of("\r\n") != std::string::npos)
      DispararExcecao("Emitente.InscMun e Emitente.WebChaveAcesso não podem conter quebras de linha.");
    FPAuthorizationHeader = emitente.InscMun + "-" + emitente.WebChaveAcesso;
    FPCabecalhosHttp.push_back("postman-token: " + emitente.WebChaveAcesso);
  }
  Componente().SetStatus(FPStatus);
}

void TNFSeWebService::DefinirServicoEAction() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  const bool homologacao = FPConfiguracoesNFSe->WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taHomologacao;
  if (FPSoapAction.find("%NomeURL_HP%") != std::string::npos)
    FPSoapAction = BaseWsTrocar(FPSoapAction, "%NomeURL_HP%", homologacao ? geral.xNomeURL_H() : geral.xNomeURL_P());
  const int municipio = geral.CodigoMunicipio();
  switch (FProvedor) {
    case proActcon:
      FPSoapAction = BaseWsTrocar(FPSoapAction, "%Ambiente%", homologacao ? "homologacao" : "nfseserv");
      break;
    case proTinus:
      if (homologacao)
        FPSoapAction = BaseWsTrocar(FPSoapAction, TNFSeEnderecosPadrao::HostTinus, "www2.tinus.com.br");
      else if (municipio == 2407104)
        FPSoapAction =
            BaseWsTrocar(FPSoapAction, TNFSeEnderecosPadrao::HostTinus, TNFSeEnderecosPadrao::HostTinusPadrao);
      break;
    case proEReceita:
      if (homologacao)
        FPSoapAction = BaseWsTrocar(FPSoapAction, TNFSeEnderecosPadrao::HostEReceitaProducao,
                                    TNFSeEnderecosPadrao::HostEReceitaHomologacao);
      break;
    case proActconv202:
    case proActconv204:
      FPSoapAction = BaseWsTrocar(FPSoapAction, "%Ambiente%",
                                  homologacao ? "homologacao" : (municipio == 3167202 ? "nfse" : "nfseserv"));
      break;
    case proWebFisco:
      // WebFisco's WSDLs publish one action per environment, its test service's on its own host.
      if (homologacao) FPSoapAction = BaseWsTrocar(FPSoapAction, kBaseWsAcaoWebFisco, kBaseWsAcaoWebFiscoTeste);
      break;
    default:
      break;
  }
}

void TNFSeWebService::DefinirURL() {
  FPVersaoServico.clear();
  FPURL.clear();
  double versao = 0;
  Componente().LerServicoDeParams(FPLayout, versao, FPURL);
  char texto[32];
  std::snprintf(texto, sizeof texto, "%.2f", versao);
  FPVersaoServico = texto;
}

void TNFSeWebService::EncerrarServico() { Componente().SetStatus(stNFSeIdle); }

std::string TNFSeWebService::MontarCabecalhoSoap() { return FPCabMsg; }

std::string TNFSeWebService::GerarVersaoDadosSoap() {
  if (FPVersaoServico.empty()) FPVersaoServico = Componente().LerVersaoDeParams(FPLayout);
  return "<versaoDados>" + FPVersaoServico + "</versaoDados>";
}

// ---- Saved copies -----------------------------------------------------------------------------

std::string TNFSeWebService::MascararSegredos(const std::string& Texto) const {
  std::string resultado = Texto;
  for (const std::string& segredo : FSegredosDadosSenha) resultado = BaseWsTrocar(resultado, segredo, kBaseWsMascara);
  return resultado;
}

void TNFSeWebService::ProtegerArquivoSalvo(const std::string& Nome) const {
  const std::filesystem::path caminho = std::filesystem::path(FPConfiguracoes->Arquivos().PathSalvar()) / Nome;
  std::error_code erro;
  if (std::filesystem::exists(caminho, erro))
    std::filesystem::permissions(caminho, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, erro);
}

void TNFSeWebService::GravarEnvio() {
  if (FPArqEnv.empty()) return;
  // The copies saved carry the credentials masked; what goes on the wire stays as built. A
  // message saved apart from its envelope declares the namespaces the envelope declared for it.
  const std::string dados = FPDadosMsg, arquivo = FPDadosMsgArquivo, envelope = FPEnvelopeSoap;
  FPEnvelopeSoap = MascararSegredos(envelope);
  FPDadosMsg = foundation::XmlComNameSpacesDeclarados(MascararSegredos(dados), FPEnvelopeSoap);
  if (!arquivo.empty()) FPDadosMsgArquivo = foundation::XmlComNameSpacesDeclarados(arquivo, FPEnvelopeSoap);
  const auto restaurar = [&]() {
    FPDadosMsg = dados;
    FPDadosMsgArquivo = arquivo;
    FPEnvelopeSoap = envelope;
  };
  try {
    dfe::TDFeWebService::GravarEnvio();
  } catch (...) {
    restaurar();
    throw;
  }
  restaurar();
  ProtegerArquivoSalvo(CarimboArquivo() + "-" + FPArqEnv + ".xml");
  ProtegerArquivoSalvo(CarimboArquivo() + "-" + FPArqEnv + "-soap.xml");
}

void TNFSeWebService::GravarResposta() {
  if (FPArqResp.empty()) return;
  // The reply's message, taken out of its envelope, declares the namespaces the envelope did.
  const std::string mensagem = FPRetWS;
  FPRetWS = foundation::XmlComNameSpacesDeclarados(mensagem, FPRetornoWS);
  try {
    dfe::TDFeWebService::GravarResposta();
  } catch (...) {
    FPRetWS = mensagem;
    throw;
  }
  FPRetWS = mensagem;
  ProtegerArquivoSalvo(CarimboArquivo() + "-" + FPArqResp + ".xml");
  ProtegerArquivoSalvo(CarimboArquivo() + "-" + FPArqResp + "-soap.xml");
}

// ---- Helpers ----------------------------------------------------------------------------------

void TNFSeWebService::InicializarDadosMsg(bool IncluiEncodingCab) {
  TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  const bool homologacao = FPConfiguracoesNFSe->WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taHomologacao;
  const int municipio = geral.CodigoMunicipio();

  FvNotas.clear();
  FURI.clear();
  FURISig.clear();
  FURIRef.clear();

  FPConfiguracoesNFSe->WebServices().QuebradeLinha = geral.ConfigGeral.QuebradeLinha;

  FNameSpace = geral.ConfigXML.NameSpace;
  if (FProvedor == proActcon || FProvedor == proActconv202)
    FNameSpace = BaseWsTrocar(FNameSpace, "%Ambiente%", homologacao ? "homologacao" : "nfseserv");
  if (FNameSpace.find("%NomeURL_HP%") != std::string::npos) {
    if (homologacao) {
      FNameSpace = BaseWsTrocar(FNameSpace, "%NomeURL_HP%", geral.xNomeURL_H());
      if (BaseWsProvedorEm(FProvedor, {proActcon, proActconv202, proActconv204})) {
        if (municipio == 3167202)
          FNameSpace = BaseWsTrocar(FNameSpace, "//nfse", "//homologacao");
        else
          FNameSpace = BaseWsTrocar(FNameSpace, "/nfseserv/", "/homologacao/");
      }
    } else {
      FNameSpace = BaseWsTrocar(FNameSpace, "%NomeURL_HP%", geral.xNomeURL_P());
    }
  }

  FVersaoXML = geral.ConfigXML.VersaoXML;
  bool ok = false;
  FVersaoNFSe = TextoParaVersaoNFSe(ok, FVersaoXML);

  FDefTipos = geral.ConfigSchemas.DefTipos;
  FCabecalho = geral.ConfigSchemas.Cabecalho;
  FPrefixo2 = geral.ConfigGeral.Prefixo2;
  FPrefixo3 = geral.ConfigGeral.Prefixo3;
  FPrefixo4 = geral.ConfigGeral.Prefixo4;
  FPCabMsg = geral.ConfigEnvelope.CabecalhoMsg;

  const std::string x2 = BaseWsAbertura(FPrefixo2);
  const std::string x3 = BaseWsAbertura(FPrefixo3);
  const std::string x4 = BaseWsAbertura(FPrefixo4);
  const std::string dq = "\"";

  if (IncluiEncodingCab) FPCabMsg = kBaseWsDeclaracaoUtf8 + FPCabMsg;

  FSeparador = (!FNameSpace.empty() && FNameSpace.back() == '/') ? "" : "/";

  if (!FCabecalho.empty())
    FNameSpaceCab = " " + x2 + FNameSpace + FSeparador + FCabecalho + dq + ">";
  else
    FNameSpaceCab = ">";

  dfe::TDFeSSL& ssl = FPDFeOwner->SSL();
  ssl.NameSpaceURI = FNameSpace;

  using E = TNFSeEnderecosPadrao;
  const std::string dsf = E::DsfBase;
  if (FxsdServico.empty()) {
    FNameSpaceDad.clear();
  } else {
    switch (FProvedor) {
      case proWebISS:
      case proWebISSv2:
      case proInfisc:
      case proInfiscv11:
      case proSMARAPD:
      case proGiap:
        FNameSpaceDad = x3 + FNameSpace + dq;
        break;
      case proIssDSF:
      case proSiat:
        FNameSpaceDad = x3 + FNameSpace + dq + " xmlns:tipos=" + dq + dsf + "/WsNFe2/tp" + dq + " xmlns:xsi=" + dq +
                        E::XmlSchemaInstance + dq + " xsi:schemaLocation=" + dq + dsf + "/WsNFe2/lote " + dsf +
                        "/WsNFe2/xsd/" + FxsdServico + dq;
        break;
      case proGovBR:
        FNameSpaceDad = std::string("xmlns:ns2=") + dq + E::XmlDSig + dq + " xmlns:ns3=" + dq + E::Abrasf100 + dq;
        break;
      case proEL:
        FNameSpaceDad = "xmlns=" + dq + FNameSpace + FSeparador + FxsdServico + dq + " xmlns:xsi=" + dq +
                        E::XmlSchemaInstance + dq + " xmlns:xsd=" + dq + E::XmlSchema + dq + " xsi:schemaLocation=" +
                        dq + FNameSpace + FSeparador + FxsdServico + " " + FxsdServico + " " + dq;
        break;
      case proNFSeBrasil:
        FNameSpaceDad = std::string(" xmlns:xs=") + dq + E::NFSeBrasilRps + dq + " xmlns:xsi=" + dq +
                        E::XmlSchemaInstance + dq;
        break;
      case proSigep:
        FNameSpaceDad = std::string("xsi:schemaLocation=") + dq + E::Abrasf100 + " nfse-v2.xsd" + dq +
                        " xmlns:xsi=" + dq + E::XmlSchemaInstance + dq + " " + x3 + FNameSpace + dq +
                        " xmlns:ds=" + dq + E::XmlDSig + dq;
        break;
      case proTiplanv2:
        FNameSpaceDad = x3 + FNameSpace + dq + " xmlns:xsd=" + dq + E::XmlSchema + dq + " xmlns:xsi=" + dq +
                        E::XmlSchemaInstance + dq;
        break;
      case proWebFisco:
        FNameSpaceDad = x3 + FNameSpace + dq + " xmlns:enc=" + dq + E::SoapEncoding + dq;
        break;
      default:
        if (FSeparador == "/") {
          FNameSpaceDad = x3 + FNameSpace + dq;
        } else {
          FNameSpaceDad = x3 + FNameSpace + FxsdServico + dq;
          ssl.NameSpaceURI = FNameSpace + FxsdServico;
        }
        if (municipio == 1302603) ssl.NameSpaceURI.clear();
        break;
    }
  }

  if (!FDefTipos.empty()) FNameSpaceDad = FNameSpaceDad + " " + x4 + FNameSpace + FSeparador + FDefTipos + dq;
  if (!FNameSpaceDad.empty()) FNameSpaceDad = " " + FNameSpaceDad;

  FDadosSenha = MontarDadosSenha(geral.ConfigGeral.DadosSenha);
}

std::string TNFSeWebService::MontarDadosSenha(const std::string& CabMsgModelo) {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  const bool homologacao = FPConfiguracoesNFSe->WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taHomologacao;
  const TEmitenteConfNFSe& emitente = geral.Emitente;

  std::string usuario = rtl::Trim(emitente.WebUser);
  if (usuario.empty()) usuario = rtl::Trim(geral.UserWeb);
  std::string senha = rtl::Trim(emitente.WebSenha);
  if (senha.empty()) senha = rtl::Trim(geral.SenhaWeb);

  std::string texto = CabMsgModelo;

  if (usuario.empty() && BaseWsProvedorEm(FProvedor, {proSimplISS, proSaatri, proFiorilli, proEL, proNFSeBrasil,
                                                      proCONAM, proSMARAPD, proSafeWeb, proIPM}))
    DispararExcecao(BaseWsFaltaPropriedade(geral.xProvedor(), "WebUser"));
  // A value pasted into the template is XML text unless the template holds it in CDATA.
  auto valor_xml = [&](const std::string& marcador, const std::string& valor) {
    return BaseWsDentroDeCData(texto, marcador) ? valor : BaseWsEscapar(valor);
  };
  texto = BaseWsTrocar(texto, "%Usuario%", valor_xml("%Usuario%", usuario));

  // Lencois checks every call by the web-service password ("validacao"): a call without it never goes.
  if (senha.empty() && BaseWsProvedorEm(FProvedor, {proSimplISS, proSaatri, proFiorilli, proEL, proCONAM, proSMARAPD,
                                                    proIPM, proLencois}))
    DispararExcecao(BaseWsFaltaPropriedade(geral.xProvedor(), "WebSenha"));
  std::string senha_no_bloco;
  if (FProvedor == proSimplISS || FProvedor == proIPM)
    senha_no_bloco = BaseWsEscapar(senha);
  else if (FProvedor == proSMARAPD)
    senha_no_bloco = senha.empty() ? std::string()
                                   : FPDFeOwner->SSL().CalcHash(rtl::Utf8ToCp1252(senha), dfe::dgstSHA1,
                                                                dfe::outBase64, false);
  else
    senha_no_bloco = valor_xml("%Senha%", senha);
  if (texto.find("%Senha%") != std::string::npos && !senha.empty()) {
    FSegredosDadosSenha.push_back(senha_no_bloco);
    if (senha_no_bloco != senha) FSegredosDadosSenha.push_back(senha);
  }
  texto = BaseWsTrocar(texto, "%Senha%", senha_no_bloco);

  if (FProvedor == proDataSmart)
    texto = BaseWsTrocar(texto, "%Municipio%", homologacao ? geral.Banco_H() : geral.Banco_P());
  else
    texto = BaseWsTrocar(texto, "%Municipio%", std::to_string(geral.CodigoMunicipio()));

  if (emitente.WebChaveAcesso.empty() && FProvedor == proNFSeBrasil)
    DispararExcecao(BaseWsFaltaPropriedade(geral.xProvedor(), "WebChaveAcesso"));
  if (texto.find("%WebChaveAcesso%") != std::string::npos && !emitente.WebChaveAcesso.empty()) {
    const std::string chave = valor_xml("%WebChaveAcesso%", emitente.WebChaveAcesso);
    FSegredosDadosSenha.push_back(chave);
    texto = BaseWsTrocar(texto, "%WebChaveAcesso%", chave);
  }

  const TDadosSenhaParamsCollection& params = emitente.DadosSenhaParams();
  for (int i = 0; i < params.Count(); ++i) {
    const TDadosSenhaParamsCollectionItem* item = params.GetItem(i);
    const std::string marcador = "%" + item->Param + "%";
    if (texto.find(marcador) == std::string::npos) continue;
    const std::string conteudo = valor_xml(marcador, item->Conteudo);
    if (!conteudo.empty()) FSegredosDadosSenha.push_back(conteudo);
    texto = BaseWsTrocar(texto, marcador, conteudo);
  }
  return texto;
}

void TNFSeWebService::CarregarDadosEmitente() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  const TEmitenteConfNFSe& emitente = geral.Emitente;
  TNFSeG& g = *FGerarDadosMsg;

  g.Provedor = FProvedor;
  g.VersaoNFSe = FVersaoNFSe;
  g.Prefixo3 = FPrefixo3;
  g.Prefixo4 = FPrefixo4;
  g.NameSpaceDad = FNameSpaceDad;
  g.VersaoXML = FVersaoXML;
  g.CodMunicipio = geral.CodigoMunicipio();
  g.Identificador = geral.ConfigGeral.Identificador;
  g.VersaoDados = geral.ConfigXML.VersaoDados;
  g.IdCanc = FURI;

  g.SetCNPJPrefeitura(foundation::FiltrarDigitos(geral.CNPJPrefeitura));
  g.SetCNPJ(emitente.CNPJ);
  if (g.CNPJ().empty()) DispararExcecao("O CNPJ não informado em: Configuracoes.Geral.Emitente.CNPJ");

  g.IM = emitente.InscMun;
  if (g.IM.empty() && FProvedor != proBetha && FProvedor != proBethav2)
    DispararExcecao("A I.M. não informada em: Configuracoes.Geral.Emitente.InscMun");

  g.RazaoSocial = emitente.RazSocial;
  if (g.RazaoSocial.empty()) DispararExcecao("A Razão Social não informada em: Configuracoes.Geral.Emitente.RazSocial");

  g.UserWeb = rtl::Trim(emitente.WebUser);
  if (g.UserWeb.empty()) g.UserWeb = rtl::Trim(geral.UserWeb);
  if (g.UserWeb.empty() && BaseWsProvedorEm(FProvedor, {proCONAM, proAssessorPublico}))
    DispararExcecao(BaseWsFaltaPropriedade(geral.xProvedor(), "WebUser"));

  g.SenhaWeb = rtl::Trim(emitente.WebSenha);
  if (g.SenhaWeb.empty()) g.SenhaWeb = rtl::Trim(geral.SenhaWeb);
  if (g.SenhaWeb.empty() && BaseWsProvedorEm(FProvedor, {proISSDigital, proEL, proCONAM, proAssessorPublico}))
    DispararExcecao(BaseWsFaltaPropriedade(geral.xProvedor(), "WebSenha"));
  // Assessor Público's service takes the MD5 digest of the password (32 lower-case hexadecimal
  // digits of its Windows-1252 bytes), never the password itself; both stay out of saved copies.
  if (FProvedor == proAssessorPublico) {
    FSegredosDadosSenha.push_back(g.SenhaWeb);
    g.SenhaWeb = rtl::Utf8LowerCase(
        FPDFeOwner->SSL().CalcHash(rtl::Utf8ToCp1252(g.SenhaWeb), dfe::dgstMD5, dfe::outHexa, false));
  }

  g.FraseSecreta = rtl::Trim(emitente.WebFraseSecr);
  if (g.FraseSecreta.empty() && FProvedor == proISSDigital)
    DispararExcecao(BaseWsFaltaPropriedade(geral.xProvedor(), "WebFraseSecr"));

  g.ChaveAcessoPrefeitura = emitente.WebChaveAcesso;
  if (g.ChaveAcessoPrefeitura.empty() &&
      BaseWsProvedorEm(FProvedor,
                       {proAgili, proGoverna, proAgiliv2, proCTA, proAsten, proGiap, proiiBrasilv2, proAEG, proEgoverneISS}))
    DispararExcecao(BaseWsFaltaPropriedade(geral.xProvedor(), "WebChaveAcesso"));

  // The body carries these for some providers (IPM's and Centi's passwords among them): the
  // saved copies show them masked.
  // So does WebFisco's RPS with the test environment's password of the provider file, in homologation.
  std::string senha_teste = FPConfiguracoesNFSe->WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taProducao
                                      ? std::string()
                                      : rtl::Trim(geral.ConfigAcessoHomologacao.Senha);
  for (const std::string* segredo : {&g.SenhaWeb, &g.FraseSecreta, &g.ChaveAcessoPrefeitura, &senha_teste}) {
    if (segredo->empty()) continue;
    FSegredosDadosSenha.push_back(*segredo);
    const std::string escapado = BaseWsEscapar(*segredo);
    if (escapado != *segredo) FSegredosDadosSenha.push_back(escapado);
  }

  g.Key = geral.Key;
  g.Auth = geral.Auth;
  g.RequestId = geral.RequestId;
  g.Resposta = geral.Resposta;
}

void TNFSeWebService::IncluirEncodingDados(bool IncluiEncodingDados) {
  FPDadosMsg = BaseWsTrocar(FPDadosMsg, kBaseWsDeclaracaoUtf8, "");
  if (IncluiEncodingDados) FPDadosMsg = kBaseWsDeclaracaoUtf8 + FPDadosMsg;
}

}  // namespace orvo::nfse_legacy
