// nfse/abrasf/nfse_provider_abrasf_v2.cpp — the ABRASF 2.0x provider: settings, emission and the
// reading of its replies.
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"

#include <exception>
#include <functional>
#include <utility>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse {

namespace {

using dfe::TOrvoXmlNode;

// The namespace of the national layout, versions 2.00 to 2.04.
constexpr const char* kNameSpaceAbrasf2 = "http://www.abrasf.org.br/nfse.xsd";
// The part of a reply message's code that marks it as an alert.
constexpr const char* kCodigoAlertaAbrasf2 = "L000";

// The start every reply reader of the layout shares: the reply's messages read from the root,
// then ALer on the root ("X201" and "X999" as every ABRASF reply).
void LerRespostaAbrasf2(TOrvoNFSeProviderABRASFv2& AProvedor, TNFSeWebserviceResponse& Response,
                        const std::function<void(const TOrvoXmlNode*)>& ALer) {
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    AProvedor.LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    ALer(raiz);
  });
}

// A reply without its list of notes: the city's own messages, when it gave any, are the reason;
// the missing list is told only when nothing else was.
void AdicionarListaAusente(TNFSeWebserviceResponse& Response, const char* ACodigo, const char* ADescricao) {
  if (Response.Erros.Count() == 0) AdicionarErroAbrasf(Response, ACodigo, ADescricao);
}

}  // namespace

auto TOrvoNFSeProviderABRASFv2::NomesSemServico() const -> const TNomesSemServico& {
  static const TNomesSemServico nomes = [] {
    TNomesSemServico n;
    n.EnveloparConsultaEvento = "Gerar MSG DAdos Consultar Evento";
    n.MontarConsultaSeqRps = "Preparar Consultar Seq Rps";
    return n;
  }();
  return nomes;
}

void TOrvoNFSeProviderABRASFv2::ConfigurarProvedor() {
  TOrvoNFSeXProvider::ConfigurarProvedor();
  FpFormatoDataRecebimento = dfe::TOrvoTipoCampo::tcDatHor;
  FpFormatoDataEmissao = dfe::TOrvoTipoCampo::tcDatHor;
  FpFormatoDataHora = dfe::TOrvoTipoCampo::tcDatHor;

  TConfigGeral& g = ConfigGeral();
  g.Layout = TLayout::loABRASF;
  g.ModoEnvio = TmodoEnvio::meLoteSincrono;
  g.ConsultaPorFaixa = true;
  g.ConsultaPorFaixaPreencherNumNfseFinal = false;
  TOrvoNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.EnviarUnitario = true;
  s.ConsultarLote = s.ConsultarRps = s.ConsultarFaixaNfse = true;
  s.ConsultarServicoPrestado = s.ConsultarServicoTomado = true;
  s.CancelarNfse = s.SubstituirNfse = true;

  UsarNameSpaceUnico(kNameSpaceAbrasf2);

  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.00";
  ws.VersaoAtrib = "2.00";
  ws.AtribVerLote = "versao";

  TConfigMsgDados& m = ConfigMsgDados();
  m.XmlRps.InfElemento = "InfDeclaracaoPrestacaoServico";
  m.XmlRps.DocElemento = "Rps";
  m.DadosCabecalho = MontarCabecalho();
  m.GerarNSLoteRps = false;
}

void TOrvoNFSeProviderABRASFv2::AlteraVersao(TVersaoNFSe) {}

bool TOrvoNFSeProviderABRASFv2::SuportaVersao(TVersaoNFSe) { return true; }

// ---- Emission ------------------------------------------------------------------------------------

void TOrvoNFSeProviderABRASFv2::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  if (!ConferirQuantidadeRps(Response)) return;

  const TConfigMsgDados& m = ConfigMsgDados();
  const TmodoEnvio modo = Response.ModoEnvio;
  const TDocElement& mensagem = modo == TmodoEnvio::meLoteSincrono ? m.LoteRpsSincrono
                                : modo == TmodoEnvio::meUnitario   ? m.GerarNFSe
                                                                   : m.LoteRps;
  TNFSeParamsResponse params;
  params.Clear();
  params.TagEnvio = mensagem.DocElemento;
  // The RPS namespace is compared with the batch's in every mode.
  MontarNameSpaces(mensagem, m.LoteRps.xmlns, params);

  const bool assinarRps =
      (ConfigAssinar().Rps &&
       (modo == TmodoEnvio::meLoteAssincrono || modo == TmodoEnvio::meLoteSincrono || modo == TmodoEnvio::meTeste)) ||
      (ConfigAssinar().RpsGerarNFSe && modo == TmodoEnvio::meUnitario);

  TNotasFiscais& notas = Owner().NotasFiscais();
  // Each RPS's writer takes its names where the RPS before left them.
  const dfe::TNomesDeDocumentos nomes;
  std::string lista = ListaDeRpsDaMensagem(notas, params.Prefixo2, assinarRps, true);
  CompletarLote(params, MontarIdLote(EscaparValorAbrasf(Response.NumeroLote)), std::move(lista));
  EnveloparPedidoEmissao(Response, params);
}

void TOrvoNFSeProviderABRASFv2::EnveloparPedidoEmissao(TNFSeEmiteResponse&) {}

void TOrvoNFSeProviderABRASFv2::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  const std::string& p = Params.Prefixo;
  const std::string& t = Params.Prefixo2;
  const TmodoEnvio modo = Response.ModoEnvio;
  if (modo != TmodoEnvio::meLoteAssincrono && modo != TmodoEnvio::meLoteSincrono &&
      (modo != TmodoEnvio::meTeste || TesteSemLote)) {
    Response.ArquivoEnvio =
        "<" + p + Params.TagEnvio + Params.NameSpace + ">" + Params.Xml + "</" + p + Params.TagEnvio + ">";
    return;
  }
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  std::string prestador = "<" + t + "CpfCnpj>" + MontarTagCnpjCpf(emitente.CNPJ, t) + "</" + t + "CpfCnpj>" +
                          MontarTagInscricaoMunicipal(EscaparValorAbrasf(emitente.InscMun), t);
  if (ConfigMsgDados().GerarPrestadorLoteRps) prestador = "<" + t + "Prestador>" + prestador + "</" + t + "Prestador>";
  Response.ArquivoEnvio = "<" + p + Params.TagEnvio + Params.NameSpace + ">" +
                          "<" + p + "LoteRps" + Params.NameSpace2 + Params.IdAttr + Params.Versao + ">" +
                          "<" + t + "NumeroLote>" + EscaparValorAbrasf(Response.NumeroLote) + "</" + t + "NumeroLote>" + prestador +
                          "<" + t + "QuantidadeRps>" + std::to_string(Owner().NotasFiscais().Count()) + "</" + t +
                          "QuantidadeRps>" + "<" + t + "ListaRps>" + Params.Xml + "</" + t + "ListaRps>" + "</" + p +
                          "LoteRps>" + "</" + p + Params.TagEnvio + ">";
}

void TOrvoNFSeProviderABRASFv2::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaAbrasf2(*this, Response, [&](const TOrvoXmlNode* raiz) {
    Response.Data = dfe::resposta::DataHora(raiz, "DataRecebimento", FpFormatoDataRecebimento);
    Response.Protocolo = dfe::resposta::Texto(raiz, "Protocolo");

    const TmodoEnvio modo = Response.ModoEnvio;
    if (modo != TmodoEnvio::meLoteSincrono && modo != TmodoEnvio::meUnitario) return;

    for (const TOrvoXmlNode* comp : CompNfseDaEmissao(raiz, Response)) {
      const TOrvoXmlNode* infNfse = InfNfseDaEmissao(comp);
      if (!infNfse) return;
      Response.ChaveNotaNacional = dfe::resposta::Texto(infNfse, "ChaveAcesso");
      Response.NumeroNota = dfe::resposta::Texto(infNfse, "Numero");
      Response.CodigoVerificacao = dfe::resposta::Texto(infNfse, "CodigoVerificacao");
      Response.Data = dfe::resposta::DataHora(infNfse, "DataEmissao", FpFormatoDataEmissao);

      const TOrvoXmlNode* infDeclaracao =
          dfe::resposta::Filho(DeclaracaoDaNfseEmitida(infNfse), "InfDeclaracaoPrestacaoServico");
      if (!infDeclaracao) return;
      std::string numeroRps, serieRps;
      if (const TOrvoXmlNode* rps = dfe::resposta::Filho(infDeclaracao, "Rps")) {
        const TOrvoXmlNode* identificacao = dfe::resposta::Filho(rps, "IdentificacaoRps");
        if (!identificacao) return;
        numeroRps = dfe::resposta::Texto(identificacao, "Numero");
        serieRps = dfe::resposta::Texto(identificacao, "Serie");
      }

      TNotasFiscais& notas = Owner().NotasFiscais();
      TNotaFiscal* nota = !numeroRps.empty() ? notas.FindByRps(numeroRps) : notas.FindByNFSe(Response.NumeroNota);

      auto* resumo = Response.Resumos.New();
      resumo->NumeroNota = Response.NumeroNota;
      resumo->CodigoVerificacao = Response.CodigoVerificacao;
      resumo->NumeroRps = numeroRps;
      resumo->SerieRps = serieRps;
      resumo->ChaveDFe = Response.ChaveNotaNacional;

      nota = GuardarXmlNfse(nota, XmlDoNoComNameSpaces(comp));
      GravarArquivoNfse(*nota);
      resumo->NomeArq = nota->NomeArq;
    }
  });
}

dfe::TOrvoXmlNodeArray TOrvoNFSeProviderABRASFv2::CompNfseDaEmissao(const TOrvoXmlNode* ARaiz,
                                                                  TNFSeWebserviceResponse& Response) {
  const TOrvoXmlNode* lista = dfe::resposta::Filho(ARaiz, "ListaNfse");
  if (!lista) {
    AdicionarListaAusente(Response, Cod202, Desc202);
    return {};
  }
  LerListaMensagens(lista, Response, "ListaMensagemRetorno", "MensagemRetorno");
  dfe::TOrvoXmlNodeArray comps = lista->Childrens().FindAllAnyNs("CompNfse");
  if (comps.empty()) AdicionarListaAusente(Response, Cod203, Desc203);
  return comps;
}

const TOrvoXmlNode* TOrvoNFSeProviderABRASFv2::NfseDoCompNfse(const TOrvoXmlNode* AComp) {
  return dfe::resposta::Filho(AComp, "Nfse");
}

const TOrvoXmlNode* TOrvoNFSeProviderABRASFv2::InfNfseDaEmissao(const TOrvoXmlNode* AComp) {
  return dfe::resposta::Filho(NfseDoCompNfse(AComp), "InfNfse");
}

const TOrvoXmlNode* TOrvoNFSeProviderABRASFv2::DeclaracaoDaNfseEmitida(const TOrvoXmlNode* AInfNfse) {
  const TOrvoXmlNode* declaracao = dfe::resposta::Filho(AInfNfse, "DeclaracaoPrestacaoServico");
  return declaracao ? declaracao : dfe::resposta::Filho(AInfNfse, "Rps");
}

// ---- Shared pieces of the queries ----------------------------------------------------------------

std::string TOrvoNFSeProviderABRASFv2::MontarGrupoEmitente(const std::string& AGrupo, const TNFSeParamsResponse& Params) {
  const std::string& p = Params.Prefixo;
  const std::string& t = Params.Prefixo2;
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  return "<" + p + AGrupo + "><" + t + "CpfCnpj>" + MontarTagCnpjCpf(emitente.CNPJ, t) + "</" + t + "CpfCnpj>" +
         MontarTagInscricaoMunicipal(EscaparValorAbrasf(emitente.InscMun), t) + "</" + p + AGrupo + ">";
}

void TOrvoNFSeProviderABRASFv2::LerConfirmacaoCancelamento(const TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response) {
  const TOrvoXmlNode* cancelamento = dfe::resposta::Filho(ANode, "NfseCancelamento");
  if (!cancelamento) return;
  const TOrvoXmlNode* confirmacao = dfe::resposta::Filho(cancelamento, "Confirmacao");
  if (!confirmacao) confirmacao = dfe::resposta::Filho(cancelamento, "ConfirmacaoCancelamento");
  if (confirmacao) {
    Response.DataCanc = dfe::resposta::DataHora(confirmacao, "DataHora", FpFormatoDataHora);
    Response.SucessoCanc = Response.DataCanc > 0;
  }
  Response.DescSituacao.clear();
  if (Response.DataCanc > 0 && Response.SucessoCanc) Response.DescSituacao = "Nota Cancelada";
}

void TOrvoNFSeProviderABRASFv2::LerNfseSubstituicao(const TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response) {
  LerNfseSubstituicaoAbrasf(ANode, Response);
}

bool TOrvoNFSeProviderABRASFv2::LerNfseConsultaLote(const TOrvoXmlNode* ANota, const TOrvoXmlNode* AComp,
                                                    TNFSeWebserviceResponse& Response) {
  const TOrvoXmlNode* infNfse = dfe::resposta::Filho(ANota, "InfNfse");
  if (!infNfse) return false;
  const std::string numeroNota = dfe::resposta::Texto(infNfse, "Numero");
  const std::string codigo = dfe::resposta::Texto(infNfse, "CodigoVerificacao");
  const rtl::TDateTime data = dfe::resposta::DataHora(infNfse, "DataEmissao", FpFormatoDataEmissao);
  const TOrvoXmlNode* declaracao = dfe::resposta::Filho(infNfse, "DeclaracaoPrestacaoServico");
  if (!declaracao) declaracao = dfe::resposta::Filho(infNfse, "Rps");
  const TOrvoXmlNode* identificacao = dfe::resposta::Filho(
      dfe::resposta::Filho(dfe::resposta::Filho(declaracao, "InfDeclaracaoPrestacaoServico"), "Rps"), "IdentificacaoRps");
  const std::string numeroRps = dfe::resposta::Texto(identificacao, "Numero");
  const std::string serieRps = dfe::resposta::Texto(identificacao, "Serie");

  const auto [nota, resumo] = GuardarNfseRetornadaAbrasf(
      *this, Owner().NotasFiscais(), TNfseRetornadaAbrasf{numeroNota, codigo, numeroRps, serieRps, data}, AComp,
      Response);
  resumo->Link = Response.Link = nota->NFSe().Link;
  return true;
}

// ---- Batch query by protocol -------------------------------------------------------------------------

void TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  if (Response.Protocolo.empty()) {
    AdicionarErroAbrasf(Response, Cod101, Desc101);
    return;
  }
  const TConfigMsgDados& m = ConfigMsgDados();
  TNFSeParamsResponse params;
  MontarNameSpaces(m.ConsultarLote, m.LoteRps.xmlns, params);
  params.TagEnvio = m.ConsultarLote.DocElemento;
  EnveloparPedidoConsultaLoteRps(Response, params);
}

void TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse&) {}

void TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response,
                                                               TNFSeParamsResponse& Params) {
  const std::string& p = Params.Prefixo;
  std::string corpo = MontarGrupoEmitente("Prestador", Params) + "<" + p + "Protocolo>" +
                      EscaparValorAbrasf(Response.Protocolo) + "</" + p + "Protocolo>";
  if (ConfigMsgDados().UsarNumLoteConsLote)
    corpo += "<" + p + "NumeroLote>" + EscaparValorAbrasf(Response.NumeroLote) + "</" + p + "NumeroLote>";
  Response.ArquivoEnvio = "<" + p + Params.TagEnvio + Params.NameSpace + ">" + corpo + "</" + p + Params.TagEnvio + ">";
}

void TOrvoNFSeProviderABRASFv2::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  if (!Response.ArquivoRetorno.empty()) Response.Situacao = "3";
  LerRespostaAbrasf2(*this, Response, [&](const TOrvoXmlNode* raiz) {
    Response.Situacao = dfe::resposta::Texto(raiz, "Situacao");
    if (Response.Situacao.empty()) Response.Situacao = dfe::resposta::Texto(raiz, "SituacaoLoteRps");

    const TOrvoXmlNode* lista = dfe::resposta::Filho(raiz, "ListaNfse");
    if (!lista) {
      AdicionarListaAusente(Response, Cod202, Desc202);
      return;
    }
    LerListaMensagens(lista, Response, "ListaMensagemRetorno", "MensagemRetorno");
    const dfe::TOrvoXmlNodeArray comps = lista->Childrens().FindAllAnyNs("CompNfse");
    if (comps.empty()) {
      AdicionarListaAusente(Response, Cod203, Desc203);
      return;
    }
    for (const TOrvoXmlNode* comp : comps) {
      LerConfirmacaoCancelamento(comp, Response);
      LerNfseSubstituicao(comp, Response);
      const TOrvoXmlNode* nota = NfseDoCompNfse(comp);
      if (!nota || !LerNfseConsultaLote(nota, comp, Response)) {
        AdicionarListaAusente(Response, Cod203, Desc203);
        return;
      }
      Response.Situacao = "4";
    }
  });
}

// ---- NFS-e query by RPS ------------------------------------------------------------------------------

void TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (Response.NumeroRps.empty()) {
    AdicionarErroAbrasf(Response, Cod102, Desc102);
    return;
  }
  const TConfigMsgDados& m = ConfigMsgDados();
  TNFSeParamsResponse params;
  MontarNameSpaces(m.ConsultarNFSeRps, m.LoteRps.xmlns, params);
  params.TagEnvio = m.ConsultarNFSeRps.DocElemento;
  EnveloparPedidoConsultaNFSePorRps(Response, params);
}

void TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse&) {}

void TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                                                  TNFSeParamsResponse& Params) {
  const std::string& p = Params.Prefixo;
  const std::string& t = Params.Prefixo2;
  const auto campo = [&](const char* nome, const std::string& valor) {
    return "<" + t + nome + ">" + EscaparValorAbrasf(valor) + "</" + t + nome + ">";
  };
  Response.ArquivoEnvio = "<" + p + Params.TagEnvio + Params.NameSpace + "><" + p + "IdentificacaoRps>" +
                          campo("Numero", Response.NumeroRps) + campo("Serie", Response.SerieRps) +
                          campo("Tipo", Response.TipoRps) + "</" + p + "IdentificacaoRps>" +
                          MontarGrupoEmitente("Prestador", Params) + "</" + p + Params.TagEnvio + ">";
}

void TOrvoNFSeProviderABRASFv2::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerRespostaAbrasf2(*this, Response, [&](const TOrvoXmlNode* raiz) {
    const TOrvoXmlNode* lista = dfe::resposta::Filho(raiz, "ListaNfse");
    const TOrvoXmlNode* comp = dfe::resposta::Filho(lista ? lista : raiz, "CompNfse");
    if (!comp) {
      AdicionarListaAusente(Response, Cod203, Desc203);
      return;
    }
    LerConfirmacaoCancelamento(comp, Response);
    LerNfseSubstituicao(comp, Response);
    const TOrvoXmlNode* nfse = NfseDoCompNfse(comp);
    if (!nfse) {
      AdicionarListaAusente(Response, Cod203, Desc203);
      return;
    }
    const TOrvoXmlNode* infNfse = dfe::resposta::Filho(nfse, "InfNfse");
    if (!infNfse) return;
    Response.NumeroNota = dfe::resposta::Texto(infNfse, "Numero");
    Response.CodigoVerificacao = dfe::resposta::Texto(infNfse, "CodigoVerificacao");
    Response.Data = dfe::resposta::DataHora(infNfse, "DataEmissao", FpFormatoDataEmissao);

    TNotasFiscais& notas = Owner().NotasFiscais();
    TNotaFiscal* nota = notas.FindByNFSe(Response.NumeroNota);
    if (!nota) {
      const TOrvoXmlNode* declaracao = dfe::resposta::Filho(infNfse, "DeclaracaoPrestacaoServico");
      if (!declaracao) declaracao = dfe::resposta::Filho(infNfse, "Rps");
      const TOrvoXmlNode* infDeclaracao = dfe::resposta::Filho(declaracao, "InfDeclaracaoPrestacaoServico");
      if (!infDeclaracao) return;
      if (const TOrvoXmlNode* rps = dfe::resposta::Filho(infDeclaracao, "Rps")) {
        // The status through the provider's own codes ("1"/"2", or its letters): 1 in force, 2
        // cancelled; none without it. One outside them makes the reply unreadable.
        const auto status = [&](bool& ok, const std::string& s) { return StrToStatusRPS(ok, s); };
        Response.Status = dfe::resposta::Texto(rps, "Status").empty() ? 0
                          : dfe::resposta::Codigo(rps, "Status", status) == TStatusRPS::srCancelado ? 2
                                                                                                  : 1;
        const TOrvoXmlNode* identificacao = dfe::resposta::Filho(rps, "IdentificacaoRps");
        if (!identificacao) return;
        nota = notas.FindByRps(dfe::resposta::Texto(identificacao, "Numero"));
      }
    }
    nota = GuardarXmlNfse(nota, XmlDoNoComNameSpaces(comp));
    GravarArquivoNfse(*nota);
  });
}

// ---- NFS-e queries -------------------------------------------------------------------------------------

void TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  switch (Response.InfConsultaNFSe.tpConsulta) {
    case TtpConsulta::tcPorNumero:
    case TtpConsulta::tcPorFaixa:
    case TtpConsulta::tcPorPeriodo:
      MontarPedidoConsultaNFSePorFaixa(Response);
      return;
    case TtpConsulta::tcServicoPrestado:
      MontarPedidoConsultaNFSeServicoPrestado(Response);
      return;
    case TtpConsulta::tcServicoTomado:
      MontarPedidoConsultaNFSeServicoTomado(Response);
      return;
    case TtpConsulta::tcPorChave:
      Response.Metodo = TMetodo::tmConsultarNFSePorChave;
      break;
    default:
      Response.Metodo = TMetodo::tmConsultarNFSe;
      break;
  }
  AdicionarErroAbrasf(Response, Cod001, Desc001);
}

void TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaNFSe(TNFSeConsultaNFSeResponse&) {}

void TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response,
                                                            TNFSeParamsResponse& Params) {
  switch (Response.InfConsultaNFSe.tpConsulta) {
    case TtpConsulta::tcPorFaixa:
    case TtpConsulta::tcPorPeriodo:
      EnveloparPedidoConsultaNFSePorFaixa(Response, Params);
      return;
    case TtpConsulta::tcServicoPrestado:
      EnveloparPedidoConsultaNFSeServicoPrestado(Response, Params);
      return;
    case TtpConsulta::tcServicoTomado:
      EnveloparPedidoConsultaNFSeServicoTomado(Response, Params);
      return;
    default:
      AdicionarErroAbrasf(Response, Cod001, Desc001);
  }
}

void TOrvoNFSeProviderABRASFv2::AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  switch (Response.InfConsultaNFSe.tpConsulta) {
    case TtpConsulta::tcPorNumero:
    case TtpConsulta::tcPorFaixa:
    case TtpConsulta::tcPorPeriodo:
      AssinarPedidoConsultaNFSePorFaixa(Response);
      return;
    case TtpConsulta::tcServicoPrestado:
      AssinarPedidoConsultaNFSeServicoPrestado(Response);
      return;
    case TtpConsulta::tcServicoTomado:
      AssinarPedidoConsultaNFSeServicoTomado(Response);
      return;
    default:
      AdicionarErroAbrasf(Response, Cod001, Desc001);
  }
}

void TOrvoNFSeProviderABRASFv2::LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  switch (Response.InfConsultaNFSe.tpConsulta) {
    case TtpConsulta::tcPorNumero:
    case TtpConsulta::tcPorFaixa:
    case TtpConsulta::tcPorPeriodo:
      LerRespostaConsultaNFSePorFaixa(Response);
      return;
    case TtpConsulta::tcServicoPrestado:
      LerRespostaConsultaNFSeServicoPrestado(Response);
      return;
    case TtpConsulta::tcServicoTomado:
      LerRespostaConsultaNFSeServicoTomado(Response);
      return;
    default:
      AdicionarErroAbrasf(Response, Cod001, Desc001);
  }
}

std::string TOrvoNFSeProviderABRASFv2::MontarGrupoParte(const std::string& AGrupo, const std::string& ADoc,
                                                        const std::string& AIM, const TNFSeParamsResponse& Params,
                                                        const TOrvoNFSeProviderABRASFv2& AProvedor) {
  if (ADoc.empty()) return "";
  const std::string& p = Params.Prefixo;
  const std::string& t = Params.Prefixo2;
  return "<" + p + AGrupo + "><" + t + "CpfCnpj>" + AProvedor.MontarTagCnpjCpf(ADoc, t) + "</" + t + "CpfCnpj>" +
         AProvedor.MontarTagInscricaoMunicipal(EscaparValorAbrasf(AIM), t) + "</" + p + AGrupo + ">";
}

std::string TOrvoNFSeProviderABRASFv2::MontarNumeroEPeriodo(const TInfConsultaNFSe& AInf,
                                                            const TNFSeParamsResponse& Params) {
  const std::string& p = Params.Prefixo;
  std::string corpo;
  const std::string numero = foundation::FiltrarDigitos(AInf.NumeroIniNFSe);
  if (!numero.empty()) corpo += "<" + p + "NumeroNfse>" + numero + "</" + p + "NumeroNfse>";
  if (AInf.DataInicial > 0 && AInf.DataFinal > 0) {
    const std::string grupo = AInf.tpPeriodo == TtpPeriodo::tpCompetencia ? "PeriodoCompetencia" : "PeriodoEmissao";
    corpo += "<" + p + grupo + "><" + p + "DataInicial>" + rtl::FormatDateTime("yyyy-mm-dd", AInf.DataInicial) +
             "</" + p + "DataInicial><" + p + "DataFinal>" + rtl::FormatDateTime("yyyy-mm-dd", AInf.DataFinal) + "</" +
             p + "DataFinal></" + p + grupo + ">";
  }
  return corpo;
}

std::string TOrvoNFSeProviderABRASFv2::EnvelopeConsultaNFSe(const std::string& AEnvio, const std::string& AGrupoEmitente,
                                                            const TNFSeConsultaNFSeResponse& Response,
                                                            const TNFSeParamsResponse& Params) {
  const std::string& p = Params.Prefixo;
  return "<" + p + AEnvio + Params.NameSpace + ">" + AGrupoEmitente + Params.Xml + "<" + p + "Pagina>" +
         std::to_string(Response.InfConsultaNFSe.Pagina) + "</" + p + "Pagina></" + p + AEnvio + ">";
}

void TOrvoNFSeProviderABRASFv2::AssinarConsultaNFSe(TNFSeConsultaNFSeResponse& Response, bool AFlag,
                                                    const TDocElement& ADoc) {
  if (!AFlag) return;
  const std::string idAttr = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
  const std::string& prefixo = ConfigMsgDados().Prefixo;
  try {
    Response.ArquivoEnvio =
        AssinarTexto(Response.ArquivoEnvio, MontarIdAssinatura(Response.ArquivoEnvio, ADoc.DocElemento, idAttr),
                     (prefixo.empty() ? "" : prefixo + ":") + ADoc.DocElemento, ADoc.InfElemento, idAttr);
  } catch (const std::exception& e) {
    AdicionarErroAbrasf(Response, Cod801, std::string(Desc801) + e.what());
  }
}

void TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) {
  const TConfigMsgDados& m = ConfigMsgDados();
  TNFSeParamsResponse params;
  MontarNameSpaces(m.ConsultarNFSePorFaixa, m.LoteRps.xmlns, params);
  Response.Metodo = TMetodo::tmConsultarNFSePorFaixa;
  const std::string& p = params.Prefixo;
  const std::string& t = params.Prefixo2;
  const std::string inicial = foundation::FiltrarDigitos(Response.InfConsultaNFSe.NumeroIniNFSe);
  const std::string final = foundation::FiltrarDigitos(Response.InfConsultaNFSe.NumeroFinNFSe);
  std::string faixa = "<" + t + "NumeroNfseInicial>" + inicial + "</" + t + "NumeroNfseInicial>";
  // Compared as text: the same number with and without leading zeros is sent as two.
  if (final != inicial || ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal)
    faixa += "<" + t + "NumeroNfseFinal>" + final + "</" + t + "NumeroNfseFinal>";
  params.Xml = "<" + p + "Faixa>" + faixa + "</" + p + "Faixa>";
  EnveloparPedidoConsultaNFSePorFaixa(Response, params);
}

void TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response,
                                                                    TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio =
      EnvelopeConsultaNFSe("ConsultarNfseFaixaEnvio", MontarGrupoEmitente("Prestador", Params), Response, Params);
}

void TOrvoNFSeProviderABRASFv2::AssinarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) {
  AssinarConsultaNFSe(Response, ConfigAssinar().ConsultarNFSePorFaixa, ConfigMsgDados().ConsultarNFSePorFaixa);
}

void TOrvoNFSeProviderABRASFv2::LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) {
  LerRespostaConsultaNFSeLista(Response, false);
}

void TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) {
  const TConfigMsgDados& m = ConfigMsgDados();
  TNFSeParamsResponse params;
  MontarNameSpaces(m.ConsultarNFSeServicoPrestado, m.LoteRps.xmlns, params);
  Response.Metodo = TMetodo::tmConsultarNFSeServicoPrestado;
  const TInfConsultaNFSe& inf = Response.InfConsultaNFSe;
  params.Xml = MontarNumeroEPeriodo(inf, params) +
               MontarGrupoParte("Tomador", inf.CNPJTomador, inf.IMTomador, params, *this) +
               MontarGrupoParte("Intermediario", inf.CNPJInter, inf.IMInter, params, *this);
  EnveloparPedidoConsultaNFSeServicoPrestado(Response, params);
}

void TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response,
                                                                           TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = EnvelopeConsultaNFSe("ConsultarNfseServicoPrestadoEnvio",
                                               MontarGrupoEmitente("Prestador", Params), Response, Params);
}

void TOrvoNFSeProviderABRASFv2::AssinarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) {
  AssinarConsultaNFSe(Response, ConfigAssinar().ConsultarNFSeServicoPrestado,
                      ConfigMsgDados().ConsultarNFSeServicoPrestado);
}

void TOrvoNFSeProviderABRASFv2::LerRespostaConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) {
  LerRespostaConsultaNFSeLista(Response, false);
}

void TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) {
  const TConfigMsgDados& m = ConfigMsgDados();
  TNFSeParamsResponse params;
  MontarNameSpaces(m.ConsultarNFSeServicoTomado, m.LoteRps.xmlns, params);
  Response.Metodo = TMetodo::tmConsultarNFSeServicoTomado;
  const TInfConsultaNFSe& inf = Response.InfConsultaNFSe;
  params.Xml = MontarNumeroEPeriodo(inf, params) +
               MontarGrupoParte("Prestador", inf.CNPJPrestador, inf.IMPrestador, params, *this) +
               MontarGrupoParte("Tomador", inf.CNPJTomador, inf.IMTomador, params, *this) +
               MontarGrupoParte("Intermediario", inf.CNPJInter, inf.IMInter, params, *this);
  EnveloparPedidoConsultaNFSeServicoTomado(Response, params);
}

void TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response,
                                                                         TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = EnvelopeConsultaNFSe("ConsultarNfseServicoTomadoEnvio",
                                               MontarGrupoEmitente("Consulente", Params), Response, Params);
}

void TOrvoNFSeProviderABRASFv2::AssinarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) {
  AssinarConsultaNFSe(Response, ConfigAssinar().ConsultarNFSeServicoTomado, ConfigMsgDados().ConsultarNFSeServicoTomado);
}

void TOrvoNFSeProviderABRASFv2::LerRespostaConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) {
  LerRespostaConsultaNFSeLista(Response, true);
}

void TOrvoNFSeProviderABRASFv2::LerRespostaConsultaNFSeLista(TNFSeConsultaNFSeResponse& Response, bool ARaizSemLista) {
  // The notes become the NFS-e the query returns, none after a failure.
  Owner().NotasFiscais().Clear();
  LerRespostaAbrasf2(*this, Response, [&](const TOrvoXmlNode* raiz) {
    const TOrvoXmlNode* lista = dfe::resposta::Filho(raiz, "ListaNfse");
    if (lista) {
      LerListaMensagens(lista, Response, "ListaMensagemRetorno", "MensagemRetorno");
    } else if (ARaizSemLista) {
      lista = raiz;
    } else {
      AdicionarListaAusente(Response, Cod202, Desc202);
      return;
    }
    const dfe::TOrvoXmlNodeArray comps = lista->Childrens().FindAllAnyNs("CompNfse");
    if (comps.empty()) {
      AdicionarListaAusente(Response, Cod203, Desc203);
      return;
    }
    for (const TOrvoXmlNode* comp : comps) {
      LerConfirmacaoCancelamento(comp, Response);
      LerNfseSubstituicao(comp, Response);
      const TOrvoXmlNode* nota = NfseDoCompNfse(comp);
      if (!nota) return;
      if (!LerNfseConsultaNFSe(nota, comp, Response)) {
        AdicionarListaAusente(Response, Cod203, Desc203);
        return;
      }
    }
  });
}

// ---- Cancellation --------------------------------------------------------------------------------------

void TOrvoNFSeProviderABRASFv2::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (inf.NumeroNFSe.empty()) {
    AdicionarErroAbrasf(Response, Cod108, Desc108);
    return;
  }
  if (inf.CodCancelamento.empty()) {
    AdicionarErroAbrasf(Response, Cod109, Desc109);
    return;
  }
  const TConfigMsgDados& m = ConfigMsgDados();
  const TConfigGeral& g = ConfigGeral();
  TNFSeParamsResponse params;
  MontarNameSpaces(m.CancelarNFSe, m.LoteRps.xmlns, params);
  // The request's namespace alone, without the RPS namespace that may follow it.
  if (!m.CancelarNFSe.xmlns.empty()) {
    TNFSeParamsResponse proprio;
    MontarNameSpaces(m.CancelarNFSe, m.XmlRps.xmlns, proprio);
    params.NameSpace2 = proprio.NameSpace;
  }
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  params.IdAttr = MontarIdCancelamento(foundation::FiltrarDigitos(emitente.CNPJ),
                                       foundation::FiltrarDigitos(emitente.InscMun),
                                       EscaparValorAbrasf(inf.NumeroNFSe));
  const std::string& p = params.Prefixo;
  const std::string& t = params.Prefixo2;
  if (g.CancPreencherSerieNfse) {
    if (inf.SerieNFSe.empty()) {
      AdicionarErroAbrasf(Response, Cod112, Desc112);
      return;
    }
    params.Serie = "<" + t + "Serie>" + EscaparValorAbrasf(rtl::Trim(inf.SerieNFSe)) + "</" + t + "Serie>";
  }
  if (g.CancPreencherMotivo) {
    if (inf.MotCancelamento.empty()) {
      AdicionarErroAbrasf(Response, Cod110, Desc110);
      return;
    }
    params.Motivo = "<" + p + "MotivoCancelamento>" + EscaparValorAbrasf(rtl::Trim(inf.MotCancelamento)) +
                    "</" + p + "MotivoCancelamento>";
  }
  if (g.CancPreencherCodVerificacao) {
    if (inf.CodVerificacao.empty()) {
      AdicionarErroAbrasf(Response, Cod117, Desc117);
      return;
    }
    params.CodigoVerificacao = "<" + p + "CodigoVerificacao>" +
                               EscaparValorAbrasf(rtl::Trim(inf.CodVerificacao)) + "</" + p +
                               "CodigoVerificacao>";
  }
  EnveloparPedidoCancelaNFSe(Response, params);
}

void TOrvoNFSeProviderABRASFv2::EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse&) {}

void TOrvoNFSeProviderABRASFv2::EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response,
                                                           TNFSeParamsResponse& Params) {
  switch (PedidoCancelamento) {
    case TPedidoCancelamento::Leiaute: break;
    case TPedidoCancelamento::MunicipioConfigurado:
      Response.ArquivoEnvio = PedidoCancelamentoDoMunicipioConfigurado(Response, Params, Params.Prefixo2);
      return;
    case TPedidoCancelamento::MunicipioConfiguradoSemId: {
      TNFSeParamsResponse semId = Params;
      semId.IdAttr.clear();
      Response.ArquivoEnvio = PedidoCancelamentoDoMunicipioConfigurado(Response, semId, Params.Prefixo2);
      return;
    }
    case TPedidoCancelamento::MunicipioConfiguradoPedidoNaMensagem:
      Response.ArquivoEnvio = PedidoCancelamentoDoMunicipioConfigurado(Response, Params, Params.Prefixo);
      return;
  }
  const std::string& p = Params.Prefixo;
  const std::string& t = Params.Prefixo2;
  const TInfCancelamento& inf = Response.InfCancelamento;
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  Response.ArquivoEnvio =
      "<" + p + "CancelarNfseEnvio" + Params.NameSpace + "><" + t + "Pedido><" + t + "InfPedidoCancelamento" +
      Params.IdAttr + Params.NameSpace2 + "><" + t + "IdentificacaoNfse><" + t + "Numero>" +
      EscaparValorAbrasf(inf.NumeroNFSe) + "</" + t + "Numero>" + Params.Serie + "<" + t + "CpfCnpj>" +
      MontarTagCnpjCpf(emitente.CNPJ, t) + "</" + t + "CpfCnpj>" +
      MontarTagInscricaoMunicipal(EscaparValorAbrasf(emitente.InscMun), t) + "<" + t + "CodigoMunicipio>" +
      std::to_string(inf.CodMunicipio) + "</" + t + "CodigoMunicipio>" + Params.CodigoVerificacao + "</" + t +
      "IdentificacaoNfse><" + t + "CodigoCancelamento>" + EscaparValorAbrasf(inf.CodCancelamento) + "</" + t +
      "CodigoCancelamento>" + Params.Motivo + "</" + t + "InfPedidoCancelamento></" + t + "Pedido></" + p +
      "CancelarNfseEnvio>";
}

std::string TOrvoNFSeProviderABRASFv2::PedidoCancelamentoDoMunicipioConfigurado(const TNFSeCancelaNFSeResponse& Response,
                                                                              const TNFSeParamsResponse& Params,
                                                                              const std::string& APrefixoPedido) {
  const std::string& p = Params.Prefixo;
  const std::string& t = Params.Prefixo2;
  const TInfCancelamento& inf = Response.InfCancelamento;
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  const auto e = [&](const std::string& nome, const std::string& conteudo) {
    return "<" + t + nome + ">" + conteudo + "</" + t + nome + ">";
  };
  const std::string identificacao =
      e("Numero", EscaparValorAbrasf(inf.NumeroNFSe)) + Params.Serie +
      e("CpfCnpj", MontarTagCnpjCpf(emitente.CNPJ, t)) +
      MontarTagInscricaoMunicipal(EscaparValorAbrasf(emitente.InscMun), t) +
      e("CodigoMunicipio", ConfigGeral().CodIBGE) + Params.CodigoVerificacao;
  return "<" + p + "CancelarNfseEnvio" + Params.NameSpace + "><" + APrefixoPedido + "Pedido><" + t +
         "InfPedidoCancelamento" + Params.IdAttr + ">" + e("IdentificacaoNfse", identificacao) +
         e("CodigoCancelamento", EscaparValorAbrasf(inf.CodCancelamento)) + Params.Motivo + "</" + t +
         "InfPedidoCancelamento></" + APrefixoPedido + "Pedido></" + p + "CancelarNfseEnvio>";
}

void TOrvoNFSeProviderABRASFv2::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaAbrasf2(*this, Response, [&](const TOrvoXmlNode* raiz) {
    const TOrvoXmlNode* retorno = dfe::resposta::Filho(raiz, "RetCancelamento");
    if (!retorno) retorno = dfe::resposta::Filho(raiz, "RetornoCancelamento");
    // A refusal the city gave is the reason: the missing confirmation is no further error.
    if (!retorno) {
      if (Response.Erros.Count() == 0) AdicionarErroAbrasf(Response, Cod209, Desc209);
      return;
    }
    LerListaMensagens(retorno, Response, "ListaMensagemRetorno", "MensagemRetorno");
    const TOrvoXmlNode* nfseCanc = dfe::resposta::Filho(retorno, "NfseCancelamento");
    if (!nfseCanc) {
      if (Response.Erros.Count() == 0) AdicionarErroAbrasf(Response, Cod210, Desc210);
      return;
    }
    const TOrvoXmlNode* confirmacao = dfe::resposta::Filho(nfseCanc, "Confirmacao");
    if (!confirmacao) confirmacao = dfe::resposta::Filho(nfseCanc, "ConfirmacaoCancelamento");
    if (!confirmacao) confirmacao = nfseCanc;
    TRetCancelamento& ret = Response.RetCancelamento();
    ret.DataHora = dfe::resposta::DataHora(confirmacao, "DataHora", FpFormatoDataHora);

    const std::string idAttr = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
    const TOrvoXmlNode* pedido = dfe::resposta::Filho(confirmacao, "Pedido");
    if (!pedido) pedido = dfe::resposta::Filho(confirmacao, "PedidoCancelamento");
    if (!pedido) pedido = confirmacao;
    const TOrvoXmlNode* infPedido = dfe::resposta::Filho(pedido, "InfPedidoCancelamento");
    if (!infPedido) return;
    ret.Pedido.InfID.ID = dfe::resposta::Atributo(infPedido, idAttr);
    ret.Pedido.CodigoCancelamento = dfe::resposta::Texto(infPedido, "CodigoCancelamento");
    const TOrvoXmlNode* identificacao = dfe::resposta::Filho(infPedido, "IdentificacaoNfse");
    if (!identificacao) return;
    TIdentificacaoNfse& id = ret.Pedido.IdentificacaoNfse;
    id.Numero = dfe::resposta::Texto(identificacao, "Numero");
    if (const TOrvoXmlNode* cpfCnpj = dfe::resposta::Filho(identificacao, "CpfCnpj")) {
      id.Cnpj = dfe::resposta::Texto(cpfCnpj, "Cnpj");
      if (id.Cnpj.empty()) id.Cnpj = dfe::resposta::Texto(cpfCnpj, "Cpf");
    } else {
      id.Cnpj = dfe::resposta::Texto(identificacao, "Cnpj");
    }
    id.InscricaoMunicipal = dfe::resposta::Texto(identificacao, "InscricaoMunicipal");
    id.CodigoMunicipio = dfe::resposta::Texto(identificacao, "CodigoMunicipio");

    if (ret.DataHora <= 0) {
      ret.Sucesso.clear();
      ret.Situacao.clear();
      return;
    }
    // The cancellation document is saved only for the note asked for, confirmed.
    ConferirConfirmacaoCancelamentoAbrasf(Response);
    if (!Response.SucessoCanc) return;
    ret.Sucesso = "Sim";
    ret.Situacao = "Cancelado";
    // The request's Pedido and the reply's date.
    const std::string& envio = Response.ArquivoEnvio;
    const std::string documentoCanc =
        DocumentoCancelamentoAbrasf(envio, RecortarElementoXml(Response.ArquivoRetorno, "DataHora", true, true));
    // Named safely, by the request's own "Canc_" Id when the reply's gives no name.
    Response.PathNome =
        GravarArquivoCancelamento(NomeDocumentoCancelamentoAbrasf(ret.Pedido.InfID.ID, envio, idAttr), documentoCanc);
  });
  ConferirConfirmacaoCancelamentoAbrasf(Response);
}

// ---- Substitution --------------------------------------------------------------------------------------

void TOrvoNFSeProviderABRASFv2::MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) {
  if (Response.PedCanc.empty()) {
    AdicionarErroAbrasf(Response, Cod107, Desc107);
    return;
  }
  TNotasFiscais& notas = Owner().NotasFiscais();
  if (notas.Count() == 0) {
    AdicionarErroAbrasf(Response, Cod002, Desc002);
    return;
  }
  if (notas.Count() > 1) {
    AdicionarErroAbrasf(Response, Cod003,
                         "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: " +
                             std::to_string(notas.Count()));
    return;
  }
  const TConfigMsgDados& m = ConfigMsgDados();
  TNFSeParamsResponse params;
  MontarNameSpaces(m.SubstituirNFSe, m.LoteRps.xmlns, params);

  TNotaFiscal& nota = *notas.Items(0);
  params.Xml = RpsDaMensagem(nota, params.Prefixo2, ConfigAssinar().RpsSubstituirNFSe, true);
  params.TagEnvio = m.SubstituirNFSe.DocElemento;
  const std::string& identificador = ConfigGeral().Identificador;
  if (!identificador.empty())
    params.IdAttr = " " + identificador + "=\"Sub_" + foundation::FiltrarDigitos(nota.NFSe().IdentificacaoRps.Numero) + "\"";
  EnveloparPedidoSubstituiNFSe(Response, params);
}

void TOrvoNFSeProviderABRASFv2::EnveloparPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse&) {}

void TOrvoNFSeProviderABRASFv2::EnveloparPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response,
                                                             TNFSeParamsResponse& Params) {
  const std::string& p = Params.Prefixo;
  Response.ArquivoEnvio = "<" + p + Params.TagEnvio + Params.NameSpace + "><" + p + "SubstituicaoNfse" + Params.IdAttr +
                          ">" + Response.PedCanc + Params.Xml + "</" + p + "SubstituicaoNfse></" + p +
                          Params.TagEnvio + ">";
}

std::string TOrvoNFSeProviderABRASFv2::LerNfseDaSubstituicao(const TOrvoXmlNode* AGrupo,
                                                             TNFSeWebserviceResponse& Response) {
  const TOrvoXmlNode* comp = dfe::resposta::Filho(AGrupo, "CompNfse");
  if (!comp) {
    AdicionarListaAusente(Response, Cod203, Desc203);
    return "";
  }
  const TOrvoXmlNode* infNfse = dfe::resposta::Filho(dfe::resposta::Filho(comp, "Nfse"), "InfNfse");
  const TOrvoXmlNode* numero = dfe::resposta::Filho(infNfse, "Numero");
  if (!numero) return "";
  const std::string nfse = dfe::resposta::Texto(infNfse, "Numero");
  TNotaFiscal* nota = GuardarXmlNfse(Owner().NotasFiscais().FindByNFSe(nfse), XmlDoNoComNameSpaces(comp));
  GravarArquivoNfse(*nota);
  return nfse;
}

void TOrvoNFSeProviderABRASFv2::LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) {
  LerRespostaAbrasf2(*this, Response, [&](const TOrvoXmlNode* raiz) {
    const TOrvoXmlNode* retorno = dfe::resposta::Filho(raiz, "RetSubstituicao");
    if (!retorno) {
      AdicionarErroAbrasf(Response, Cod205, Desc205);
      return;
    }
    LerListaMensagens(retorno, Response, "ListaMensagemRetorno", "MensagemRetorno");
    const TOrvoXmlNode* substituida = dfe::resposta::Filho(retorno, "NfseSubstituida");
    if (!substituida) {
      AdicionarErroAbrasf(Response, Cod206, Desc206);
      return;
    }
    Response.NumNotaSubstituida = LerNfseDaSubstituicao(substituida, Response);
    const TOrvoXmlNode* comp = dfe::resposta::Filho(substituida, "CompNfse");
    if (!comp) {
      AdicionarListaAusente(Response, Cod203, Desc203);
      return;
    }
    const TOrvoXmlNode* infNfse = dfe::resposta::Filho(dfe::resposta::Filho(comp, "Nfse"), "InfNfse");
    if (!infNfse) return;
    Response.CodigoVerificacao = dfe::resposta::Texto(infNfse, "CodigoVerificacao");
    Response.Data = dfe::resposta::DataHora(infNfse, "DataEmissao", FpFormatoDataEmissao);
    const TOrvoXmlNode* substituidora = dfe::resposta::Filho(retorno, "NfseSubstituidora");
    if (!substituidora) {
      AdicionarErroAbrasf(Response, Cod207, Desc207);
      return;
    }
    Response.NumNotaSubstituidora = LerNfseDaSubstituicao(substituidora, Response);
  });
}

// ---- Reply messages ----------------------------------------------------------------------------------

bool TOrvoNFSeProviderABRASFv2::CodigoIndicaAlerta(const std::string& ACodigo, const std::string& AMensagem,
                                                   const std::string& ACorrecao) {
  return (!AMensagem.empty() || !ACorrecao.empty()) && ACodigo.find(kCodigoAlertaAbrasf2) != std::string::npos;
}

bool TOrvoNFSeProviderABRASFv2::CodigoIndicaErro(const std::string& ACodigo, const std::string& AMensagem,
                                                 const std::string& ACorrecao) {
  return (!AMensagem.empty() || !ACorrecao.empty()) && ACodigo.find(kCodigoAlertaAbrasf2) == std::string::npos;
}

void TOrvoNFSeProviderABRASFv2::LerListaMensagens(const TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response,
                                                  const std::string& AListTag, const std::string& AMessageTag) {
  if (LerMensagensDaCidade)
    LerMensagensDaCidade(*this, ANode, Response, AListTag, AMessageTag);
  else
    LerListaMensagensDoLayout(ANode, Response, AListTag, AMessageTag);
}

void TOrvoNFSeProviderABRASFv2::LerListaMensagensDoLayout(const TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response,
                                                          const std::string& AListTag,
                                                          const std::string& AMessageTag) {
  // The items of a list, or the list itself when it holds none.
  const auto itens = [&](const TOrvoXmlNode* lista) {
    dfe::TOrvoXmlNodeArray encontrados = lista->Childrens().FindAllAnyNs(AMessageTag);
    if (encontrados.empty()) encontrados.push_back(const_cast<TOrvoXmlNode*>(lista));
    return encontrados;
  };
  const auto arquivar = [&](const TOrvoXmlNode* lista) {
    if (!lista) return;
    for (const TOrvoXmlNode* item : itens(lista)) {
      const TNFSeEventoCollectionItem m = LerMensagemRetorno(item);
      if (m.Codigo.empty() && m.Descricao.empty()) continue;
      TNFSeEventoCollection* destino = CodigoIndicaAlerta(m.Codigo, m.Descricao, m.Correcao) ? &Response.Alertas
                                       : CodigoIndicaErro(m.Codigo, m.Descricao, m.Correcao) ? &Response.Erros
                                                                                             : nullptr;
      if (destino) GuardarMensagemRetorno(*destino, m);
    }
  };
  if (!ANode) return;
  const TOrvoXmlNode* lista = dfe::resposta::Filho(ANode, AListTag);
  arquivar(lista ? lista : dfe::resposta::Filho(ANode, "MensagemRetorno"));
  arquivar(dfe::resposta::Filho(ANode, "ListaMensagemRetornoLote"));

  if (const TOrvoXmlNode* alertas = dfe::resposta::Filho(ANode, "ListaMensagemAlertaRetorno")) {
    for (const TOrvoXmlNode* item : itens(alertas)) {
      const TNFSeEventoCollectionItem m = LerMensagemRetorno(item);
      if (!m.Descricao.empty()) GuardarMensagemRetorno(Response.Alertas, m);
    }
  }
}

// ---- Services the layout does not offer ------------------------------------------------------------

void TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse&) {
  ServicoSemImplementacao("Preparar Consulta Situacao");
}
void TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse&) {
  ServicoSemImplementacao("Gerar MSG Dados Consulta Situacao", false);
}
void TOrvoNFSeProviderABRASFv2::LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse&) {
  ServicoSemImplementacao("Tratar Retorno Consulta Situacao", false);
}

void TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) {
  ServicoSemImplementacao("Preparar Consulta Link NFSe");
}
void TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) {}
void TOrvoNFSeProviderABRASFv2::LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) {}

}  // namespace orvo::nfse
