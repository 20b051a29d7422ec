// nfse/providers/conam/nfse_provider_conam.cpp — Conam's settings, its requests, its reply readers
// and its client.
#include "nfse/providers/conam/nfse_provider_conam.h"

#include <algorithm>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/conam/nfse_r_conam.h"
#include "nfse/providers/conam/nfse_w_conam.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;
using dfe::resposta::Texto;

// One operation per service; each message goes as it is inside its operation element (the link
// query's, escaped, has its own call).
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteConam() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "nfe:ws_nfe.PROCESSARPS", TLocalNameSpace::Envelope, "PROCESSARPS", "", "",
     TEmpacotamento::Elementos, {"Sdt_processarpsout"}},
    {TMetodo::tmConsultarSituacao, "nfe:ws_nfe.CONSULTAPROTOCOLO", TLocalNameSpace::Envelope, "CONSULTAPROTOCOLO", "",
     "", TEmpacotamento::Elementos, {"Sdt_consultaprotocoloout"}},
    {TMetodo::tmConsultarLote, "nfe:ws_nfe.CONSULTANOTASPROTOCOLO", TLocalNameSpace::Envelope,
     "CONSULTANOTASPROTOCOLO", "", "", TEmpacotamento::Elementos, {"Sdt_consultanotasprotocoloout"}},
    {TMetodo::tmCancelarNFSe, "nfe:ws_nfe.CANCELANOTAELETRONICA", TLocalNameSpace::Envelope, "CANCELANOTAELETRONICA",
     "", "", TEmpacotamento::Elementos, {"Sdt_retornocancelanfe"}},
  };
  return linhas;
}

// The Body's content, the escaped answers decoded, the declaration, blanks, line breaks and the
// usual prefixes out, and a bare "&" escaped again.
constexpr TPassoLimpeza kLimpezaConam[] = {
    {TTipoPassoLimpeza::ConteudoBody},     {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},     {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas}, {TTipoPassoLimpeza::LimparPrefixos},
    {TTipoPassoLimpeza::EscaparEComercial},
};

const TTabelaCliente kClienteConam{OperacoesDoClienteConam, kConamAcaoBase, kLimpezaConam};

constexpr const char* kSenhaMascaradaConam = "********";

std::string ElementoSenhaConam(std::string_view ASenha) { return ElementoComValor("CodigoContribuinte", ASenha); }

std::string DataDoLoteConam(rtl::TDateTime AData, const char* AMascara) {
  return rtl::FormatDateTime(AMascara, AData, rtl::BrazilianFormatSettings());
}

// The taxation code of a note outside the Simples Nacional; none for a fixed ISS.
const char* TipoTributacaoConam(TnfseExigibilidadeISS AExigibilidade) {
  switch (AExigibilidade) {
    case TnfseExigibilidadeISS::exiExigivel: return "1";
    case TnfseExigibilidadeISS::exiNaoIncidencia:
    case TnfseExigibilidadeISS::exiIsencao:
    case TnfseExigibilidadeISS::exiImunidade: return "2";
    case TnfseExigibilidadeISS::exiSuspensaDecisaoJudicial:
    case TnfseExigibilidadeISS::exiSuspensaProcessoAdministrativo: return "3";
    case TnfseExigibilidadeISS::exiExportacao: return "5";
    case TnfseExigibilidadeISS::exiISSFixo: return nullptr;
  }
  return nullptr;
}

}  // namespace

std::string ValorConam(double AValor) { return rtl::FormatFloat("#.00", AValor, rtl::BrazilianFormatSettings()); }

// ---- The client ----------------------------------------------------------------------------------

TOrvoNFSeXWebserviceConam::TOrvoNFSeXWebserviceConam(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                     const std::string& AMethod, const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, kClienteConam,
                                   std::string(" xmlns:nfe=\"") + kConamNameSpace + "\"") {}

std::string TOrvoNFSeXWebserviceConam::ConsultarLinkNFSe(const std::string&, const std::string& AMSG) {
  MsgOrig = AMSG;
  // The whole message is escaped (its escaped values too), so the city reads back the exact text.
  const std::string elemento = "<nfe:ws_nfe.IMPRESSAOLINKNFSE><nfe:Xml_entrada>" + EscaparMensagem(AMSG) +
                               "</nfe:Xml_entrada></nfe:ws_nfe.IMPRESSAOLINKNFSE>";
  return EnviarRequisicao(std::string(kConamAcaoBase) + "IMPRESSAOLINKNFSE", elemento,
                          {"Xml_saida", "SDT_IMPRESSAO_OUT"}, {std::string("xmlns:nfe=\"") + kConamNameSpace + "\""});
}

void TOrvoNFSeXWebserviceConam::GravarEnvio(const std::string& AEnvelope, const std::string& AMsg) {
  const std::string& senha = Configuracoes().Geral().Emitente.WSSenha;
  if (senha.empty()) return TOrvoNFSeXWebserviceSoap11::GravarEnvio(AEnvelope, AMsg);
  const std::string enviado = ElementoSenhaConam(senha);
  const std::string mascarado = ElementoSenhaConam(kSenhaMascaradaConam);
  const auto mascarar = [&](const std::string& ATexto) {
    std::string copia = CopiaComCredencialMascarada(ATexto, enviado, mascarado);
    if (copia.empty())  // the link query carries the message escaped
      copia = CopiaComCredencialMascarada(ATexto, EscaparMensagem(enviado), EscaparMensagem(mascarado));
    return copia.empty() ? ATexto : copia;
  };
  TOrvoNFSeXWebserviceSoap11::GravarEnvio(mascarar(AEnvelope), mascarar(AMsg));
}

// ---- The provider --------------------------------------------------------------------------------

void TOrvoNFSeProviderConam::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.QuebradeLinha = "\\\\";
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  TOrvoNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = true;
  s.ConsultarSituacao = true;
  s.ConsultarLote = true;
  // The city offers no query of an NFS-e by its RPS: it is not declared.
  s.ConsultarRps = false;
  s.ConsultarLinkNfse = true;
  s.CancelarNfse = true;
  UsarNameSpaceUnico("");
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderConam::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_Conam>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderConam::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_Conam>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderConam::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceConam>(*this, Owner(), AMetodo, "text/xml");
}

bool TOrvoNFSeProviderConam::ConferirLogin(TNFSeWebserviceResponse& Response) {
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  return ConferirPedido(Response, {{emitente.WSUser.empty(), Cod119, Desc119},
                                   {emitente.WSSenha.empty(), Cod120, Desc120}});
}

std::string TOrvoNFSeProviderConam::BlocoLogin() const {
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  return "<Login>" + ElementoComValor("CodigoUsuario", emitente.WSUser) + ElementoSenhaConam(emitente.WSSenha) +
         "</Login>";
}

// ---- The batch -----------------------------------------------------------------------------------

void TOrvoNFSeProviderConam::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  const int quantidade = notas.Count();
  if (quantidade == 0) AdicionarErroProprio(Response, Cod002, Desc002);
  if (quantidade > Response.MaxRps)
    AdicionarErroProprio(Response, Cod003,
                         "Conjunto de RPS transmitidos (máximo de " + std::to_string(Response.MaxRps) + " RPS)" +
                             " excedido. Quantidade atual: " + std::to_string(quantidade));
  if (Response.Erros.Count() > 0) return;

  rtl::TDateTime primeira = 0, ultima = 0;
  int qtdReg30 = 0, qtdReg40 = 0, qtdReg50 = 0;
  double valorNFS = 0, valorISS = 0, valorDed = 0, valorIssRetTom = 0, valorTributos = 0;
  std::string registros;
  for (int i = 0; i < quantidade; ++i) {
    TNotaFiscal& nota = *notas.Items(i);
    nota.GerarXML();
    nota.XmlRps = NormalizarQuebraLinha(foundation::GarantirXmlUtf8(nota.XmlRps), "");
    GravarArquivoRps(nota);
    const TNFSe& n = nota.NFSe();
    const TValores& v = n.Servico.Valores;
    if (i == 0) primeira = ultima = n.DataEmissao;
    qtdReg40 += n.QtdReg40;
    qtdReg50 += n.QtdReg50;
    primeira = std::min(primeira, n.DataEmissao);
    ultima = std::max(ultima, n.DataEmissao);
    for (double aliquota : {v.AliquotaPis, v.AliquotaCofins, v.AliquotaCsll, v.AliquotaInss, v.AliquotaIr})
      if (aliquota > 0) ++qtdReg30;
    valorNFS += v.ValorServicos;
    valorDed += v.ValorDeducoes;
    valorISS += v.ValorIss;
    valorIssRetTom += v.ValorIssRetido;
    valorTributos += v.ValorIr + v.ValorCofins + v.ValorPis + v.ValorInss + v.ValorCsll;
    // The note's record as the writer made it: the document's root.
    registros += foundation::TirarPrologoXml(nota.XmlRps);
  }
  if (!ConferirLogin(Response)) return;
  registros = NormalizarQuebraLinha(registros, "");

  // The taxation of the batch is the first note's.
  const TNFSe& primeiraNota = notas.Items(0)->NFSe();
  std::string tributacao;
  if (primeiraNota.OptanteSimplesNacional == TnfseSimNao::snSim) {
    const TValores& v = primeiraNota.Servico.Valores;
    tributacao = "<TipoTrib>4</TipoTrib>" +
                 ElementoComValor("DtAdeSN", DataDoLoteConam(primeiraNota.DataOptanteSimplesNacional, "dd/mm/yyyy")) +
                 ElementoComValor("AlqIssSN_IP", ValorConam(v.Aliquota)) +
                 ElementoComValor("RegApTribSN", RegimeApuracaoSNParaStr(primeiraNota.RegimeApuracaoSN)) +
                 ElementoComValor("TribTpSusp", tpSuspParaStr(v.tribMun.tpSusp)) +
                 ElementoComValor("TribProcSusp", v.tribMun.nProcesso);
  } else if (const char* tipo = TipoTributacaoConam(primeiraNota.Servico.ExigibilidadeISS)) {
    tributacao = ElementoComValor("TipoTrib", tipo);
  }

  const std::string cnpj = Owner().Configuracoes().Geral().Emitente.CNPJ;
  Response.ArquivoEnvio =
      "<Sdt_processarpsin>" + BlocoLogin() + "<SDTRPS>" + ElementoComValor("Ano", DataDoLoteConam(primeira, "yyyy")) +
      ElementoComValor("Mes", DataDoLoteConam(primeira, "mm")) + ElementoComValor("CPFCNPJ", cnpj) +
      ElementoComValor("DTIni", DataDoLoteConam(primeira, "dd/mm/yyyy")) +
      ElementoComValor("DTFin", DataDoLoteConam(ultima, "dd/mm/yyyy")) + tributacao + "<Versao>4.00</Versao><Reg20>" +
      registros + "</Reg20><Reg90>" + ElementoComValor("QtdRegNormal", std::to_string(quantidade)) +
      ElementoComValor("ValorNFS", ValorConam(valorNFS)) + ElementoComValor("ValorISS", ValorConam(valorISS)) +
      ElementoComValor("ValorDed", ValorConam(valorDed)) +
      ElementoComValor("ValorIssRetTom", ValorConam(valorIssRetTom)) +
      ElementoComValor("QtdReg30", std::to_string(qtdReg30)) +
      ElementoComValor("ValorTributos", ValorConam(valorTributos)) +
      ElementoComValor("QtdReg40", std::to_string(qtdReg40)) +
      ElementoComValor("QtdReg50", std::to_string(qtdReg50)) + "</Reg90></SDTRPS></Sdt_processarpsin>";
}

// The batch message is whole when its builder ends.
void TOrvoNFSeProviderConam::EnveloparPedidoEmissao(TNFSeEmiteResponse&) {}

void TOrvoNFSeProviderConam::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "Messages", "Message");
    Response.Sucesso = Response.Erros.Count() == 0;
    Response.Protocolo = Texto(raiz, "Protocolo");
  });
}

// ---- The batch's situation and notes -------------------------------------------------------------

void TOrvoNFSeProviderConam::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  if (!ConferirPedido(Response, {{Response.Protocolo.empty(), Cod101, Desc101}})) return;
  if (!ConferirLogin(Response)) return;
  Response.ArquivoEnvio =
      "<Sdt_consultaprotocoloin>" + ElementoComValor("Protocolo", Response.Protocolo) + BlocoLogin() +
      "</Sdt_consultaprotocoloin>";
}

void TOrvoNFSeProviderConam::LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "Messages", "Message");
    Response.Sucesso = Response.Erros.Count() == 0;
    Response.Protocolo = Texto(raiz, "PrtCSerRps");
    Response.Situacao = Texto(raiz, "PrtXSts");
    bool ok = false;
    const TSituacaoLoteRps situacao = StrToSituacaoLoteRps(ok, Response.Situacao);
    Response.DescSituacao = ok ? SituacaoLoteRpsToDescr(situacao) : "";
  });
}

void TOrvoNFSeProviderConam::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.Protocolo.empty(), Cod101, Desc101}})) return;
  if (!ConferirLogin(Response)) return;
  Response.ArquivoEnvio = "<Sdt_consultanotasprotocoloin>" + ElementoComValor("Protocolo", Response.Protocolo) +
                          BlocoLogin() + "</Sdt_consultanotasprotocoloin>";
}

void TOrvoNFSeProviderConam::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "Messages", "Message");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* xmlNotas = Filho(raiz, "XML_Notas");
    if (!xmlNotas) return;
    const TOrvoXmlNode* reg20 = Filho(xmlNotas, "Reg20");
    if (!reg20) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      Response.Sucesso = false;
      return;
    }
    TNotasFiscais& lista = Owner().NotasFiscais();
    for (const TOrvoXmlNode* item : reg20->Childrens().FindAllAnyNs("Reg20Item")) {
      const std::string rps = Texto(item, "NumRps");
      TNotaFiscal* nota = GuardarXmlNfse(lista.FindByRps(rps), "<Reg20>" + XmlDoNoComNameSpaces(item) + "</Reg20>");
      const TNFSe& n = nota->NFSe();
      TNFSeResumoCollectionItem* resumo = Response.Resumos.New();
      resumo->NumeroNota = n.Numero;
      resumo->SerieNota = n.SeriePrestacao;
      resumo->NumeroRps = n.IdentificacaoRps.Numero;
      resumo->SerieRps = n.IdentificacaoRps.Serie;
      resumo->Data = n.DataEmissao;
      resumo->Link = n.Link;
      resumo->CodigoVerificacao = n.CodigoVerificacao;
      resumo->Situacao = StatusNFSeParaStr(n.SituacaoNfse);
      GravarArquivoNfse(*nota);
    }
  });
}

// ---- The print link ------------------------------------------------------------------------------

void TOrvoNFSeProviderConam::MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) {
  const TInfConsultaLinkNFSe& inf = Response.InfConsultaLinkNFSe();
  if (!ConferirPedido(Response, {{inf.Competencia == 0, Cod131, Desc131},
                                 {inf.NumeroNFSe.empty(), Cod108, Desc108},
                                 {inf.SerieNFSe.empty(), Cod112, Desc112},
                                 {inf.NumeroRps == 0, Cod102, Desc102},
                                 {inf.SerieRps.empty(), Cod103, Desc103}}))
    return;
  if (!ConferirLogin(Response)) return;
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  uint16_t ano = 0, mes = 0, dia = 0;
  rtl::DecodeDate(inf.Competencia, ano, mes, dia);
  Response.ArquivoEnvio = "<SDT_IMPRESSAO_IN><Login>" + ElementoComValor("CodigoUsuario", emitente.WSUser) +
                          ElementoSenhaConam(emitente.WSSenha) + "<Versao>4.00</Versao></Login><Nota>" +
                          ElementoComValor("Competencia_Mes", std::to_string(mes)) +
                          ElementoComValor("Competencia_Ano", std::to_string(ano)) +
                          ElementoComValor("RPS_Serie", inf.SerieRps) +
                          ElementoComValor("RPS_Numero", std::to_string(inf.NumeroRps)) +
                          ElementoComValor("Nota_Serie", inf.SerieNFSe) +
                          ElementoComValor("Nota_Numero", inf.NumeroNFSe) + "</Nota></SDT_IMPRESSAO_IN>";
}

void TOrvoNFSeProviderConam::LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    Response.Sucesso = dfe::booleano_do_valor(dfe::resposta::Conteudo(raiz, "Sucesso", TOrvoTipoCampo::tcBool));
    if (!Response.Sucesso) {
      LerListaMensagens(raiz, Response, "Messages", "Message");
      return;
    }
    const TOrvoXmlNode* lista = Filho(raiz, "Lista_Notas");
    if (!lista) return;
    const TOrvoXmlNode* nota = Filho(lista, "Nota");
    if (!nota) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      Response.Sucesso = false;
      return;
    }
    Response.Link = Texto(nota, "LinkImpressao");
  });
}

// ---- The cancellation ----------------------------------------------------------------------------

void TOrvoNFSeProviderConam::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (!ConferirPedido(Response, {{inf.NumeroNFSe.empty(), Cod108, Desc108},
                                 {inf.SerieNFSe.empty(), Cod112, Desc112},
                                 {inf.NumeroRps == 0, Cod102, Desc102},
                                 {inf.SerieRps.empty(), Cod103, Desc103},
                                 {inf.ValorNFSe == 0, Cod113, Desc113},
                                 {inf.MotCancelamento.empty(), Cod110, Desc110}}))
    return;
  if (!ConferirLogin(Response)) return;
  // The cancellation's value has a decimal point, unlike the amounts of the batch.
  const std::string valor = foundation::SubstituirTextoRapido(ValorConam(inf.ValorNFSe), ",", ".");
  Response.ArquivoEnvio = "<Sdt_cancelanfe>" + BlocoLogin() + "<Nota>" + ElementoComValor("SerieNota", inf.SerieNFSe) +
                          ElementoComValor("NumeroNota", inf.NumeroNFSe) + ElementoComValor("SerieRPS", inf.SerieRps) +
                          ElementoComValor("NumeroRps", std::to_string(inf.NumeroRps)) +
                          ElementoComValor("ValorNota", valor) +
                          ElementoComValor("MotivoCancelamento", inf.MotCancelamento) +
                          "<PodeCancelarGuia>S</PodeCancelarGuia><ReaproveitaNumRPS>N</ReaproveitaNumRPS></Nota>"
                          "</Sdt_cancelanfe>";
}

void TOrvoNFSeProviderConam::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "Messages", "Message");
    Response.Sucesso = Response.Erros.Count() == 0;
    Response.Protocolo = Texto(raiz, "PrtCSerRps");
    if (Response.Erros.Count() > 0) return;
    // The city says it cancelled with its own success message ("EXITO", "OK"); a reply without a
    // refusal and without it confirms nothing.
    const TOrvoXmlNode* lista = Filho(raiz, "Messages");
    for (const TOrvoXmlNode* m : (lista ? lista : raiz)->Childrens().FindAllAnyNs("Message")) {
      const std::string id = Texto(m, "Id");
      if (id != "EXITO" && id != "OK") continue;
      Response.SucessoCanc = true;
      Response.DescSituacao = "Nota Cancelada";
      return;
    }
    CancelamentoNaoConfirmado(Response, Response.InfCancelamento.NumeroNFSe,
                              "a mensagem de êxito da prefeitura (Message \"EXITO\")");
  });
}

// ---- Codes and messages --------------------------------------------------------------------------

std::string TOrvoNFSeProviderConam::SituacaoLoteRpsToStr(TSituacaoLoteRps t) {
  switch (t) {
    case TSituacaoLoteRps::sLoteNaoProcessado: return "1";
    case TSituacaoLoteRps::sLoteEmProcessamento: return "2";
    case TSituacaoLoteRps::sLoteProcessadoErro: return "3";
    case TSituacaoLoteRps::sLoteProcessadoAviso: return "4";
    case TSituacaoLoteRps::sLoteProcessadoSucesso: return "5";
    default: return "";
  }
}

TSituacaoLoteRps TOrvoNFSeProviderConam::StrToSituacaoLoteRps(bool& ok, std::string_view s) {
  ok = true;
  if (s == "2") return TSituacaoLoteRps::sLoteEmProcessamento;
  if (s == "3") return TSituacaoLoteRps::sLoteProcessadoErro;
  if (s == "4") return TSituacaoLoteRps::sLoteProcessadoAviso;
  if (s == "5") return TSituacaoLoteRps::sLoteProcessadoSucesso;
  ok = s == "1";
  return TSituacaoLoteRps::sLoteNaoProcessado;
}

std::string TOrvoNFSeProviderConam::SituacaoLoteRpsToDescr(TSituacaoLoteRps t) {
  switch (t) {
    case TSituacaoLoteRps::sLoteNaoProcessado: return "Aguardando Processamento";
    case TSituacaoLoteRps::sLoteEmProcessamento: return "Em Processamento";
    case TSituacaoLoteRps::sLoteProcessadoErro: return "Lote Processado com Erro";
    case TSituacaoLoteRps::sLoteProcessadoAviso: return "Lote Processado com Aviso";
    case TSituacaoLoteRps::sLoteProcessadoSucesso: return "Lote Processado com Sucesso";
    default: return "";
  }
}

void TOrvoNFSeProviderConam::LerListaMensagens(const TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                               const std::string& AListTag, const std::string& AMessageTag) {
  if (!RootNode) return;
  const TOrvoXmlNode* pai = Filho(RootNode, AListTag);
  if (!pai) pai = RootNode;
  for (const TOrvoXmlNode* mensagem : pai->Childrens().FindAllAnyNs(AMessageTag)) {
    const std::string id = Texto(mensagem, "Id");
    if (id == "OK" || id == "EXITO") continue;
    const std::string descricao = Texto(mensagem, "Description");
    if (id == "Arquivo Aceito") {
      TNFSeEventoCollectionItem* alerta = Response.Alertas.New();
      alerta->Codigo = id;
      alerta->Descricao = descricao;
    } else {
      AdicionarErroProprio(Response, id, descricao);
    }
  }
}

}  // namespace orvo::nfse
