// nfse/providers/bauhaus/nfse_provider_bauhaus.cpp — Bauhaus's settings, requests, reply readers
// and REST client.
#include "nfse/providers/bauhaus/nfse_provider_bauhaus.h"

#include <memory>
#include <vector>

#include "dfe/xml/xml_base.h"
#include "dfe/xml/xml_document.h"
#include "foundation/compress.h"
#include "foundation/json.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/bauhaus/nfse_r_bauhaus.h"
#include "nfse/providers/bauhaus/nfse_w_bauhaus.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

using foundation::TOrvoJSONObject;

constexpr const char* kAmbienteDeTesteBauhaus = "AMBIENTE DE TESTE";
constexpr const char* kDescAmbienteDeTesteBauhaus = "ATENÇÃO! AMBIENTE DE TESTE PARA VALIDAÇÃO DE INTEGRAÇÃO.";
constexpr const char* kCorrecaoAmbienteDeTesteBauhaus =
    "ENTRAR EM CONTATO COM A PREFEITURA PARA PEDIR A MUDANÇA PARA AMBIENTE EM PRODUÇÃO DO CNPJ DO EMISSOR";

TOrvoJSONObject* ObjetoBauhaus(TOrvoJSONObject& AObj, std::string_view ANome) {
  return AObj.IsJSONObject(ANome) ? AObj.GetAsJSONObject(ANome) : nullptr;
}

// The path and body of a GET query: "?<param>=" + the value percent-encoded.
std::string ConsultaBauhaus(const char* AParametro, const std::string& AValor) {
  return std::string("?") + AParametro + "=" + SegmentoDeCaminhoNFSe(AValor);
}

}  // namespace

// ---- Client ------------------------------------------------------------------------------------

std::string TOrvoNFSeXWebserviceBauhaus::Enviar(const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {}, {});
}

std::string TOrvoNFSeXWebserviceBauhaus::ConsultarNFSePorRps(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebserviceBauhaus::ConsultarNFSe(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebserviceBauhaus::Cancelar(const std::string&, const std::string& AMSG) { return Enviar(AMSG); }
std::string TOrvoNFSeXWebserviceBauhaus::GerarNFSe(const std::string&, const std::string& AMSG) { return Enviar(AMSG); }
std::string TOrvoNFSeXWebserviceBauhaus::SubstituirNFSe(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}

void TOrvoNFSeXWebserviceBauhaus::DefinirCabecalhosHttp(rtl::TStringList& AHeaderReq) {
  AHeaderReq.Add("Authorization: " + Configuracoes().Geral().Emitente.WSChaveAutoriz);
}

std::string TOrvoNFSeXWebserviceBauhaus::TratarXmlRetornado(const std::string& AXml) {
  return LimparRespostaJsonRest(TOrvoNFSeXWebserviceRest::TratarXmlRetornado(AXml));
}

std::string LimparRespostaJsonRest(const std::string& ATexto) {
  return foundation::SubstituirTextoRapido(foundation::TirarPrologoXml(ATexto), "\"}\"}", "\"}}");
}

void ConfigurarProvedorJsonRest(TOrvoNFSeProviderProprio& AProvedor) {
  TConfigGeral& g = AProvedor.ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ConsultaNFSe = false;
  for (TFormatoArq* f : {&g.FormatoArqEnvio, &g.FormatoArqRetorno, &g.FormatoArqEnvioSoap, &g.FormatoArqRetornoSoap,
                         &g.FormatoArqRecibo, &g.FormatoArqNota})
    *f = TFormatoArq::tfaJson;
  g.Autenticacao.RequerCertificado = false;
  AProvedor.UsarNameSpaceUnico("");
  AProvedor.ConfigSchemas().Validar = false;
}

void LerRespostaJsonComMensagem(TNFSeWebserviceResponse& Response, const std::function<void(TOrvoJSONObject&)>& ALer) {
  LerRespostaJsonProprio(
      Response,
      [&](TOrvoJSONObject& json) {
        TOrvoNFSeProviderBauhaus::LerMensagemRetorno(json, Response);
        Response.Sucesso = Response.Erros.Count() == 0;
        if (Response.Sucesso) ALer(json);
      },
      true);
}

// ---- Provider ------------------------------------------------------------------------------------

void TOrvoNFSeProviderBauhaus::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  ConfigurarProvedorJsonRest(*this);
  TConfigGeral& g = ConfigGeral();
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.Autenticacao.RequerChaveAutorizacao = true;
  TOrvoNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarUnitario = s.ConsultarRps = s.ConsultarNfse = s.CancelarNfse = s.SubstituirNfse = true;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderBauhaus::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_Bauhaus>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderBauhaus::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeRNotaJson>(*this, kFormaLeitorBauhaus);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderBauhaus::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteRest<TOrvoNFSeXWebserviceBauhaus>(*this, Owner(), AMetodo, "application/json");
}

std::string TOrvoNFSeProviderBauhaus::AjustarTagRps(const std::string& AXml) { return AXml; }

void TOrvoNFSeProviderBauhaus::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = Params.Xml;
  FpMethod = "POST";
  FpPath.clear();
}

void TOrvoNFSeProviderBauhaus::LerMensagemRetorno(TOrvoJSONObject& AJson, TNFSeWebserviceResponse& Response) {
  TOrvoJSONObject* m = ObjetoBauhaus(AJson, "Message");
  if (!m) return;
  std::string detalhes;
  for (const std::string& d : m->GetAsSplitResult("DetailError")) detalhes = d + "\r" + detalhes;
  const std::string code = m->GetAsString("Code");
  auto* erro = Response.Erros.New();
  erro->Codigo = code.size() < 6 ? std::string() : rtl::Trim(code.substr(5, 3));
  erro->Descricao = rtl::TrimRight(m->GetAsString("Message") + "\r" + m->GetAsString("MessageDev"));
  erro->Correcao =
      rtl::TrimRight(m->GetAsString("Detail") + "\r" + m->GetAsString("DetailDev") + "\r" + detalhes);
}

bool RespostaDeAmbienteDeTesteJson(TNFSeEmiteResponse& Response, const std::string& AMensagem) {
  if (AMensagem.find(kAmbienteDeTesteBauhaus) == std::string::npos) return false;
  Response.Sucesso = false;
  Response.NumeroNota.clear();
  Response.DescSituacao = kDescAmbienteDeTesteBauhaus;
  AdicionarErroProprio(Response, Cod999, AMensagem, kCorrecaoAmbienteDeTesteBauhaus);
  return true;
}

void TOrvoNFSeProviderBauhaus::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaJsonComMensagem(Response, [&](TOrvoJSONObject& json) {
    TOrvoJSONObject* dados = ObjetoBauhaus(json, "DadosNfse");
    if (!dados) return;
    Response.NumeroNota = dados->GetAsString("Numero");
    RespostaDeAmbienteDeTesteJson(Response, dados->GetAsString("Mensagem"));
  });
}

// ---- Queries -----------------------------------------------------------------------------------

void TOrvoNFSeProviderBauhaus::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.NumeroRps.empty(), Cod102, Desc102}})) return;
  FpPath = Response.ArquivoEnvio = ConsultaBauhaus("NumeroRps", Response.NumeroRps);
  FpMethod = "GET";
}

void TOrvoNFSeProviderBauhaus::MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) {
  const std::string& numero = Response.InfConsultaNFSe.NumeroIniNFSe;
  if (!ConferirPedido(Response, {{numero.empty(), Cod108, Desc108}})) return;
  FpPath = Response.ArquivoEnvio = ConsultaBauhaus("NumeroNfse", numero);
  FpMethod = "GET";
}

void TOrvoNFSeProviderBauhaus::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerRespostaConsulta(Response);
}

void TOrvoNFSeProviderBauhaus::LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) {
  if (Response.InfConsultaNFSe.tpRetorno != TtpRetorno::trXml) return;
  LerRespostaConsulta(Response);
}

void TOrvoNFSeProviderBauhaus::LerRespostaConsulta(TNFSeWebserviceResponse& Response) {
  LerRespostaJsonComMensagem(
      Response,
      [&](TOrvoJSONObject& json) {
        TOrvoJSONObject* dados = ObjetoBauhaus(json, "DadosNfse");
        // A successful reply without the note answers nothing the caller asked for.
        if (!dados) {
          AdicionarErroProprio(Response, Cod203, Desc203);
          return;
        }
        TOrvoJSONObject* rps = ObjetoBauhaus(*dados, "Rps");
        Response.NumeroNota = dados->GetAsString("NumeroNfse");
        Response.SerieNota = rps ? rps->GetAsString("Serie") : "";
        Response.Data = dados->GetAsISODateTime("DataEmissao");
        Response.Link = foundation::SubstituirTextoRapido(dados->GetAsString("LinkNfse"), "&amp;", "&");
        Response.Protocolo = dados->GetAsString("CodigoValidacao");
        Response.Situacao = dados->GetAsString("SituacaoNfse");
        Response.NumeroLote = rps ? rps->GetAsString("Numero") : "";
        if (Response.Situacao == "2") {
          Response.DescSituacao = "Cancelada";
          if (TOrvoJSONObject* c = ObjetoBauhaus(*dados, "Cancelamento")) Response.DataCanc = c->GetAsISODate("Data");
        } else {
          Response.DescSituacao = "Normal";
        }

        TNotasFiscais& notas = Owner().NotasFiscais();
        TNotaFiscal* nota =
            !Response.NumeroLote.empty() ? notas.FindByRps(Response.NumeroLote) : notas.FindByNFSe(Response.NumeroNota);
        nota = GuardarXmlNfse(nota, Response.ArquivoRetorno);
        if (nota) GravarArquivoNfse(*nota);

        const std::string compactado = dados->GetAsString("XmlCompactado");
        if (compactado.empty()) return;
        std::string nome;
        if (Owner().Configuracoes().Arquivos().NomeLongoNFSe && nota) {
          int64_t numero = 0;
          if (!rtl::TryStrToInt64(Response.NumeroNota, numero)) numero = 0;
          nome = ComporChaveDocumento(Owner().Configuracoes().WebServices().UFCodigo(),
                                      foundation::FiltrarDigitos(nota->NFSe().Prestador.IdentificacaoPrestador.CpfCnpj),
                                      56, numero, Response.Data);
        } else if (nota) {
          // Beside the note's own file, by the same name: its issuer, municipality and number.
          nome = Owner().NomeArquivoNota(&nota->NFSe());
        } else {
          nome = Response.NumeroNota + Response.SerieNota;
        }
        // The name comes from the reply: it must stay a plain name in the NFS-e folder.
        nome = foundation::NomeArquivoSeguro(nome);
        std::string xml = foundation::DescomprimirTexto(foundation::DecodeBase64(compactado), kLimiteNfseCompactadaBauhaus);
        xml = dfe::CompactarEspacosDeTags(foundation::ConteudoDaTagXml(xml, "ComplNfse", true, true, true));
        if (xml.empty()) {
          AdicionarErroProprio(Response, Cod203, Desc203);
          return;
        }
        try {
          dfe::TOrvoXmlDocument documento;
          documento.LoadFromXml(xml);
        } catch (const std::exception& e) {
          AdicionarErroProprio(Response, Cod999, DescricaoDaRespostaIlegivel(e));
          return;
        }
        TConfigGeral& g = ConfigGeral();
        g.FormatoArqNota = TFormatoArq::tfaXml;
        try {
          GravarNfseComNome(nome, xml);
        } catch (...) {
          g.FormatoArqNota = TFormatoArq::tfaJson;
          throw;
        }
        g.FormatoArqNota = TFormatoArq::tfaJson;
      });
}

// ---- Cancellation and substitution ---------------------------------------------------------------

std::string TOrvoNFSeProviderBauhaus::DocumentoCancelamento(const TInfCancelamento& AInf, bool ASubstituicao) {
  auto dados = std::make_unique<TOrvoJSONObject>();
  dados->AddPair("Numero", InteiroJson("Numero", AInf.NumeroNFSe), true);
  if (ASubstituicao) dados->AddPair("Substituta", InteiroJson("Substituta", AInf.NumeroNFSeSubst), true);
  auto cancelamento = std::make_unique<TOrvoJSONObject>();
  cancelamento->AddPair("Motivo", AInf.MotCancelamento, true);
  dados->AddPair("Cancelamento", std::move(cancelamento));
  auto prestador = std::make_unique<TOrvoJSONObject>();
  prestador->AddPair("InscricaoMunicipal",
                     InteiroJson("Prestador.InscricaoMunicipal", foundation::FiltrarDigitos(Owner().Configuracoes().Geral().Emitente.InscMun)),
                     true);
  dados->AddPair("Prestador", std::move(prestador));
  TOrvoJSONObject raiz;
  raiz.AddPair("DadosNota", std::move(dados));
  return raiz.ToJSON();
}

void TOrvoNFSeProviderBauhaus::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (!ConferirPedido(Response, {{inf.NumeroNFSe.empty(), Cod108, Desc108},
                                 {inf.MotCancelamento.empty(), Cod110, Desc110}}))
    return;
  Response.ArquivoEnvio = DocumentoCancelamento(inf, false);
  FpMethod = "POST";
  FpPath.clear();
}

void TOrvoNFSeProviderBauhaus::MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (!ConferirPedido(Response, {{inf.NumeroNFSe.empty(), Cod108, Desc108},
                                 {inf.NumeroNFSeSubst.empty(), Cod135, Desc135},
                                 {inf.MotCancelamento.empty(), Cod110, Desc110}}))
    return;
  Response.ArquivoEnvio = DocumentoCancelamento(inf, true);
  FpMethod = "POST";
  FpPath.clear();
}

void TOrvoNFSeProviderBauhaus::LerRespostaCancelamento(TNFSeWebserviceResponse& Response) {
  LerRespostaJsonComMensagem(Response, [&](TOrvoJSONObject& json) {
    TOrvoJSONObject* dados = ObjetoBauhaus(json, "DadosNfse");
    if (!dados) return;
    Response.NumeroNota = dados->GetAsString("Numero");
    Response.DataCanc = dados->GetAsISODate("DataCancelamento");
  });
}

void TOrvoNFSeProviderBauhaus::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaCancelamento(Response);
  if (Response.Erros.Count() > 0) return;
  // Only the note asked for with its cancellation date confirms the cancellation.
  const std::string& pedida = Response.InfCancelamento.NumeroNFSe;
  if (!MesmoNumeroDeNota(Response.NumeroNota, pedida) || Response.DataCanc <= 0) {
    CancelamentoNaoConfirmado(Response, pedida, "a sua data de cancelamento (DadosNfse.DataCancelamento)");
    Response.Sucesso = false;
    return;
  }
  Response.SucessoCanc = true;
}

void TOrvoNFSeProviderBauhaus::LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) {
  LerRespostaCancelamento(Response);
}

}  // namespace orvo::nfse
