// nfse/providers/el/nfse_provider_el_api.cpp — EL's own national-style API: the address with the
// token, the event request, its signature, its reply, the reply clean-up.
#include "nfse/providers/el/nfse_provider_el_api.h"

#include <stdexcept>

#include "dfe/exceptions.h"
#include "foundation/json.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/webservice/nfse_webservice_base.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {
namespace {

// The clean-up after the Body's content, for anything but a PDF.
constexpr TPassoLimpeza kLimpezaELAPI[] = {
    {TTipoPassoLimpeza::LimparQuebrasEMarcas}, {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::CompactarEspacos},     {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::LimparPrefixos},
};

std::string TresDigitosEL(int AValor) {
  std::string t = std::to_string(AValor);
  return std::string(t.size() < 3 ? 3 - t.size() : 0, '0') + t;
}

// The event's ID: the note's key followed by the digits of the event code.
std::string IdDoEventoEL(const TpedRegEvento& APed) {
  return APed.chNFSe + foundation::FiltrarDigitos(tpEventoParaStr(APed.tpEvento));
}

}  // namespace

// ---- The client ------------------------------------------------------------------------------------

TOrvoNFSeXWebserviceELAPIPropria::TOrvoNFSeXWebserviceELAPIPropria(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                   const std::string& AURL,
                                                                   const std::string& AMethod,
                                                                   const std::string& AMimeType, std::string AToken)
    : TOrvoNFSeXWebservicePadraoNacional(AOwner, AMetodo, AURL, AMethod, AMimeType), FToken(std::move(AToken)) {}

std::string TOrvoNFSeXWebserviceELAPIPropria::SemToken(const std::string& ATexto) const {
  const std::string marca = "token=" + FToken;
  std::string r = ATexto;
  for (size_t p = r.find(marca); p != std::string::npos; p = r.find(marca, p + 1))
    r.replace(p, marca.size(), std::string("token=") + kTokenMascaradoEL);
  return r;
}

template <class F>
std::string TOrvoNFSeXWebserviceELAPIPropria::Mascarado(F AOperacao) {
  // (the city's refusal stays one, with the token masked as anywhere else)
  return ComTextosDasFalhas(AOperacao, [this](const std::string& t) { return SemToken(t); });
}

std::string TOrvoNFSeXWebserviceELAPIPropria::ConsultarNFSePorRps(const std::string& C, const std::string& M) {
  return Mascarado([&] { return TOrvoNFSeXWebservicePadraoNacional::ConsultarNFSePorRps(C, M); });
}
std::string TOrvoNFSeXWebserviceELAPIPropria::ConsultarNFSePorChave(const std::string& C, const std::string& M) {
  return Mascarado([&] { return TOrvoNFSeXWebservicePadraoNacional::ConsultarNFSePorChave(C, M); });
}
std::string TOrvoNFSeXWebserviceELAPIPropria::GerarNFSe(const std::string& C, const std::string& M) {
  return Mascarado([&] { return TOrvoNFSeXWebservicePadraoNacional::GerarNFSe(C, M); });
}
std::string TOrvoNFSeXWebserviceELAPIPropria::EnviarEvento(const std::string& C, const std::string& M) {
  return Mascarado([&] { return TOrvoNFSeXWebservicePadraoNacional::EnviarEvento(C, M); });
}
std::string TOrvoNFSeXWebserviceELAPIPropria::ConsultarEvento(const std::string& C, const std::string& M) {
  return Mascarado([&] { return TOrvoNFSeXWebservicePadraoNacional::ConsultarEvento(C, M); });
}
std::string TOrvoNFSeXWebserviceELAPIPropria::ConsultarDFe(const std::string& C, const std::string& M) {
  return Mascarado([&] { return TOrvoNFSeXWebservicePadraoNacional::ConsultarDFe(C, M); });
}
std::string TOrvoNFSeXWebserviceELAPIPropria::ConsultarParam(const std::string& C, const std::string& M) {
  return Mascarado([&] { return TOrvoNFSeXWebservicePadraoNacional::ConsultarParam(C, M); });
}
std::string TOrvoNFSeXWebserviceELAPIPropria::ObterDANFSE(const std::string& C, const std::string& M) {
  return Mascarado([&] { return TOrvoNFSeXWebservicePadraoNacional::ObterDANFSE(C, M); });
}

void TOrvoNFSeXWebserviceELAPIPropria::RegistrarLog(const std::string& AMsg, bool AExibir) {
  TOrvoNFSeXWebservicePadraoNacional::RegistrarLog(SemToken(AMsg), AExibir);
}

void TOrvoNFSeXWebserviceELAPIPropria::LevantarExcecao(const std::string& AMsg, const std::exception* E) {
  if (!E) {
    TOrvoNFSeXWebservicePadraoNacional::LevantarExcecao(SemToken(AMsg), nullptr);
    return;
  }
  const dfe::EOrvoDFeException mascarada(SemToken(E->what()));
  TOrvoNFSeXWebservicePadraoNacional::LevantarExcecao(SemToken(AMsg), &mascarada);
}

std::string TOrvoNFSeXWebserviceELAPIPropria::TratarXmlRetornado(const std::string& AXml) {
  const std::string corpo = ExtrairConteudoBody(AXml);
  if (foundation::PareceConteudoPdf(corpo)) return corpo;
  const std::string limpo = AplicarLimpeza(kLimpezaELAPI, corpo, [](const std::string& t) { return t; });
  if (foundation::PareceJson(limpo) || foundation::PareceXml(limpo)) return limpo;
  // The national client makes any other text its error object.
  return TOrvoNFSeXWebservicePadraoNacional::TratarXmlRetornado(limpo);
}

// ---- The provider --------------------------------------------------------------------------------

void TOrvoNFSeProviderELAPIPropria::ConfigurarProvedor() {
  TOrvoNFSeProviderPadraoNacional::ConfigurarProvedor();
  ConfigGeral().Autenticacao.RequerChaveAcesso = true;
  ConfigMsgDados().EnviarEvento.InfElemento = "infEvento";
  ConfigMsgDados().EnviarEvento.DocElemento = "evento";
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderELAPIPropria::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_ELAPIPropria>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderELAPIPropria::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_ELAPIPropria>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderELAPIPropria::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  const std::string token = SegmentoDeCaminhoNFSe(Owner().Configuracoes().Geral().Emitente.WSChaveAcesso);
  return std::make_unique<TOrvoNFSeXWebserviceELAPIPropria>(Owner(), AMetodo, url + Path + "?token=" + token, Method,
                                                            "application/json", token);
}

void TOrvoNFSeProviderELAPIPropria::MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) {
  TpedRegEvento& ped = Response.InfEvento.pedRegEvento;
  if (ped.chNFSe.empty()) AdicionarErroProprio(Response, Cod004, Desc004);
  if (Response.Erros.Count() > 0) return;

  // Every value is escaped, so a reason holding "&" or "<" keeps the request well formed.
  const auto x = [](std::string_view v) { return foundation::TraduzirEntidadesXml(v); };
  const std::string documento = foundation::FiltrarLetrasEDigitos(Owner().Configuracoes().Geral().Emitente.CNPJ);
  const std::string autor = documento.size() > 13 ? "<CNPJAutor>" + x(documento) + "</CNPJAutor>"
                                                  : "<CPFAutor>" + x(documento) + "</CPFAutor>";
  const std::string codigo = tpEventoParaStr(ped.tpEvento);
  ped.ID = IdDoEventoEL(ped);
  if (ped.nPedRegEvento != 1) ped.nPedRegEvento = 1;
  const std::string sequencia = TresDigitosEL(ped.nPedRegEvento);

  const std::string motivo = "<cMotivo>" + std::to_string(ped.cMotivo) + "</cMotivo><xMotivo>" + x(ped.xMotivo) +
                             "</xMotivo>";
  std::string carga;
  switch (ped.tpEvento) {
    case TtpEvento::teCancelamento:
    case TtpEvento::teAnaliseParaCancelamento: carga = motivo; break;
    case TtpEvento::teCancelamentoSubstituicao: {
      const std::string c = std::to_string(ped.cMotivo);
      carga = "<cMotivo>" + std::string(c.size() < 2 ? 2 - c.size() : 0, '0') + c + "</cMotivo><xMotivo>" +
              x(ped.xMotivo) + "</xMotivo><chSubstituta>" + x(ped.chSubstituta) + "</chSubstituta>";
      break;
    }
    case TtpEvento::teRejeicaoPrestador:
    case TtpEvento::teRejeicaoTomador:
    case TtpEvento::teRejeicaoIntermediario: carga = "<infRej>" + motivo + "</infRej>"; break;
    default: break;
  }
  const std::string dh = rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", ped.dhEvento) +
                         foundation::TextoDoFusoHorario(Owner().Configuracoes().WebServices().UF(), ped.dhEvento);
  const std::string cabeca = " xmlns=\"" + ConfigMsgDados().EnviarEvento.xmlns + "\" versao=\"" +
                             ConfigWebServices().VersaoAtrib + "\"";
  const std::string pedido = "<pedRegEvento" + cabeca + "><infPedReg Id=\"PRE" + x(ped.ID) + sequencia + "\"><tpAmb>" +
                             std::to_string(ped.tpAmb) + "</tpAmb><verAplic>" + x(ped.verAplic) + "</verAplic><dhEvento>" +
                             dh + "</dhEvento>" + autor + "<chNFSe>" + x(ped.chNFSe) + "</chNFSe><nPedRegEvento>" +
                             sequencia + "</nPedRegEvento><" + codigo + "><xDesc>" +
                             x(tpEventoParaDescricao(ped.tpEvento)) + "</xDesc>" + carga + "</" + codigo +
                             "></infPedReg></pedRegEvento>";
  const std::string evento = "<evento" + cabeca + "><infEvento Id=\"EVT" + x(ped.ID) + sequencia + "\"><verAplic>" +
                             x(ped.verAplic) + "</verAplic><ambGer>1</ambGer><nSeqEvento>001</nSeqEvento><dhProc>" + dh +
                             "</dhProc><nDFe>1</nDFe>" + pedido + "</infEvento></evento>";
  Response.ArquivoEnvio = foundation::TrocarQuebrasDeLinha(foundation::GarantirXmlUtf8(evento), "");
  Chave = ped.chNFSe;
  Method = "POST";
}

void TOrvoNFSeProviderELAPIPropria::AssinarPedidoEvento(TNFSeEnviarEventoResponse& Response) {
  try {
    Response.ArquivoEnvio = AssinarTexto(Response.ArquivoEnvio, "infEvento", "evento", "infEvento", "Id");
  } catch (const std::exception& e) {
    AdicionarErroProprio(Response, Cod801, std::string(Desc801) + e.what());
    return;
  }
  // The event file holds the request as it goes out, signed.
  Response.PathNome = GravarArquivoEvento(IdDoEventoEL(Response.InfEvento.pedRegEvento) + "-pedRegEvento",
                                          Response.ArquivoEnvio);
}

void TOrvoNFSeProviderELAPIPropria::LerRespostaEvento(TNFSeEnviarEventoResponse& Response) {
  LerRespostaEventoJsonNacional(*this, Response);
}

}  // namespace orvo::nfse
