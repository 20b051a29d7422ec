// nfse/providers/el/nfse_provider_el.cpp — EL's settings, its login around the batch, its
// messages, its reply readers and its client.
#include "nfse/providers/el/nfse_provider_el.h"

#include <stdexcept>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_base.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/el/nfse_r_el.h"
#include "nfse/providers/el/nfse_w_el.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::DataHora;
using dfe::resposta::Filho;
using dfe::resposta::Texto;

// The Body's content, the entities decoded, the declaration out.
constexpr TPassoLimpeza kLimpezaEL[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
};

// The opening tag of a service message, its namespace declared on it.
std::string AberturaEL(const char* AElemento) {
  return std::string("<el:") + AElemento + " xmlns:el=\"" + kNameSpaceServicoEL + "\">";
}
std::string FechamentoEL(const char* AElemento) { return std::string("</el:") + AElemento + ">"; }

// The password element of a login as it goes out.
std::string ElementoSenhaEL(const std::string& ASenha) { return ElementoComValor("senha", ASenha); }

// The element AFilho of the reply's "return", when the outer XML of "return" holds it; else
// "return" itself.
const TOrvoXmlNode* ElementoDaRespostaEL(const TOrvoXmlNode* ARaiz, const char* AFilho) {
  const TOrvoXmlNode* ret = Filho(ARaiz, "return");
  if (!ret) return nullptr;
  if (ret->OuterXml().find(std::string("<") + AFilho + ">") != std::string::npos)
    if (const TOrvoXmlNode* f = Filho(ret, AFilho)) return f;
  return ret;
}

// The fields of a reply element that names a note.
void LerCamposDaNotaEL(const TOrvoXmlNode* ANo, TNFSeWebserviceResponse& Response) {
  Response.Data = DataHora(ANo, "dataProcessamento");
  Response.idNota = Texto(ANo, "idNota");
  Response.idRps = Texto(ANo, "idRps");
  Response.NumeroNota = Texto(ANo, "numero");
  Response.Situacao = Texto(ANo, "situacao");
  Response.NumeroRps = Texto(ANo, "rpsNumero");
}

// An element with its tags, as the text holds it (case ignored); empty when absent.
std::string ElementoInteiroEL(const std::string& AXml, const char* ATag) {
  return foundation::ConteudoDaTagXml(AXml, ATag, true, true);
}

}  // namespace

// ---- The client --------------------------------------------------------------------------------

std::string TOrvoNFSeXWebserviceEL::SemSenha(const std::string& ATexto) const {
  const std::string& senha = Configuracoes().Geral().Emitente.WSSenha;
  if (senha.empty()) return ATexto;
  const std::string enviada = ElementoSenhaEL(senha);
  std::string r = ATexto;
  for (size_t p = r.find(enviada); p != std::string::npos; p = r.find(enviada, p + 1))
    r.replace(p, enviada.size(), ElementoSenhaEL(kSenhaMascaradaEL));
  return r;
}

std::string TOrvoNFSeXWebserviceEL::Enviar(const std::string& AMSG) {
  MsgOrig = SemSenha(AMSG);
  return EnviarRequisicao("", AMSG, {}, {});
}

std::string TOrvoNFSeXWebserviceEL::MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction,
                                                   const std::string& ASoapHeader,
                                                   const std::vector<std::string>& ANamespaces) {
  std::string envelope = TOrvoNFSeXWebserviceSoap11::MontarEnvelope(AMessage, ASoapAction, ASoapHeader, ANamespaces);
  const std::string copia = SemSenha(envelope);
  if (copia != envelope) EnvioParaArquivo = copia;
  return envelope;
}

std::string TOrvoNFSeXWebserviceEL::TratarXmlRetornado(const std::string& AXml) {
  return AplicarLimpeza(kLimpezaEL, AXml,
                        [this](const std::string& t) { return TOrvoNFSeXWebserviceSoap11::TratarXmlRetornado(t); });
}

std::string TOrvoNFSeXWebserviceEL::Recepcionar(const std::string&, const std::string& M) { return Enviar(M); }
std::string TOrvoNFSeXWebserviceEL::AbrirSessao(const std::string&, const std::string& M) { return Enviar(M); }
std::string TOrvoNFSeXWebserviceEL::FecharSessao(const std::string&, const std::string& M) { return Enviar(M); }
std::string TOrvoNFSeXWebserviceEL::ConsultarSituacao(const std::string&, const std::string& M) { return Enviar(M); }
std::string TOrvoNFSeXWebserviceEL::ConsultarLote(const std::string&, const std::string& M) { return Enviar(M); }
std::string TOrvoNFSeXWebserviceEL::ConsultarNFSePorRps(const std::string&, const std::string& M) { return Enviar(M); }
std::string TOrvoNFSeXWebserviceEL::ConsultarNFSe(const std::string&, const std::string& M) { return Enviar(M); }
std::string TOrvoNFSeXWebserviceEL::Cancelar(const std::string&, const std::string& M) { return Enviar(M); }

// ---- Settings and factories --------------------------------------------------------------------

void TOrvoNFSeProviderEL::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.NumMaxRpsEnviar = 5;
  g.DetalharServico = true;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarSituacao = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse =
      s.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  UsarNameSpaceUnico(kNameSpaceLeiauteEL);
  UsarSchemaUnico("el-nfse.xsd");
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderEL::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_EL>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderEL::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_EL>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderEL::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceEL>(*this, Owner(), AMetodo, "text/xml");
}

std::string TOrvoNFSeProviderEL::AjustarTagRps(const std::string& AXml) {
  return "<Rps>" + foundation::ConteudoDaTagXml(AXml, "Rps", false, true) + "</Rps>";
}

std::string TOrvoNFSeProviderEL::CnpjDoEmitente() {
  return foundation::FiltrarDigitos(Owner().Configuracoes().Geral().Emitente.CNPJ);
}

// ---- The login around the batch ---------------------------------------------------------------

namespace {

// One call of the login or logout: the client of the operation named by the batch, the reply into
// the session's response; a failure to call is "X999" in the emission response.
bool ChamarSessaoEL(TOrvoNFSeProviderEL& AProvedor, TOrvoNFSeX& AOwner, TNFSeWebserviceResponse& ASessao,
                    TNFSeEmiteResponse& AEmissao, TMetodo AMetodo, const std::string& ALote) {
  AOwner.SetStatus(TStatusOrvoNFSe::stNFSeEnvioWebService);
  std::unique_ptr<TOrvoNFSeXWebservice> cliente;
  try {
    cliente = AProvedor.InstanciarWebservice(AMetodo);
    cliente->Prefixo = foundation::NomeArquivoSeguro(ALote);
    const std::string& cabecalho = AProvedor.ConfigMsgDados().DadosCabecalho;
    ASessao.ArquivoRetorno = AMetodo == TMetodo::tmAbrirSessao ? cliente->AbrirSessao(cabecalho, ASessao.ArquivoEnvio)
                                                                : cliente->FecharSessao(cabecalho, ASessao.ArquivoEnvio);
    ASessao.Sucesso = true;
    ASessao.EnvelopeEnvio = cliente->Envio();
    ASessao.EnvelopeRetorno = cliente->Retorno();
  } catch (const std::exception& e) {
    ASessao.Sucesso = false;
    AdicionarErroProprio(AEmissao, Cod999, DescricaoDaFalhaDoServico(e));
    AOwner.SetStatus(TStatusOrvoNFSe::stNFSeIdle);
    return false;
  }
  return true;
}

}  // namespace

void TOrvoNFSeProviderEL::Emite() {
  TNFSeEmiteResponse& R = EmiteResponse();
  R.Sucesso = false;
  R.Erros.Clear();
  R.Alertas.Clear();
  R.Resumos.Clear();
  if (!AbrirSessao(R.NumeroLote) || FPHash.empty()) return;
  TOrvoNFSeProviderProprio::Emite();
  FecharSessao(R.NumeroLote);
}

bool TOrvoNFSeProviderEL::AbrirSessao(const std::string& ALote) {
  TNFSeEmiteResponse& E = EmiteResponse();
  // A login never leaves the hash of an earlier one behind.
  FPHash.clear();
  Owner().SetStatus(TStatusOrvoNFSe::stNFSeAbrirSessao);
  TNFSeAbreSessaoResponse R;
  R.NumeroLote = ALote;
  const std::string cnpj = CnpjDoEmitente();
  const std::string& senha = Owner().Configuracoes().Geral().Emitente.WSSenha;
  if (!ConferirPedido(E, {{ALote.empty(), Cod111, Desc111}, {cnpj.empty(), Cod130, Desc130},
                          {senha.empty(), Cod120, Desc120}})) {
    Owner().SetStatus(TStatusOrvoNFSe::stNFSeIdle);
    return false;
  }
  R.ArquivoEnvio = AberturaEL("autenticarContribuinte") + ElementoComValor("identificacaoPrestador", cnpj) +
                   ElementoSenhaEL(senha) + FechamentoEL("autenticarContribuinte");
  if (!ChamarSessaoEL(*this, Owner(), R, E, TMetodo::tmAbrirSessao, ALote)) return false;

  Owner().SetStatus(TStatusOrvoNFSe::stNFSeAguardaProcesso);
  if (R.ArquivoRetorno.empty()) {
    AdicionarErroProprio(E, Cod201, Desc201);
  } else {
    try {
      dfe::TOrvoXmlDocument doc;
      doc.LoadFromXml(R.ArquivoRetorno);
      const TOrvoXmlNode* raiz = doc.Root();
      if (!raiz) throw std::runtime_error("Arquivo xml vazio.");
      LerListaMensagens(raiz, R, "return", "mensagens");
      FPHash = Texto(raiz, "return");
      if (FPHash.empty())
        AdicionarErroProprio(E, Cod215, Desc215);
      else
        R.Sucesso = R.Erros.Count() == 0;
    } catch (const std::exception& e) {
      // The emission says why nothing was sent: a login reply that cannot be read is its error.
      FPHash.clear();
      AdicionarErroProprio(E, Cod999, DescricaoDaRespostaIlegivel(e));
      R.Sucesso = false;
    }
  }
  Owner().SetStatus(TStatusOrvoNFSe::stNFSeIdle);
  return R.Sucesso && !FPHash.empty();
}

bool TOrvoNFSeProviderEL::FecharSessao(const std::string& ALote) {
  TNFSeEmiteResponse& E = EmiteResponse();
  Owner().SetStatus(TStatusOrvoNFSe::stNFSeFecharSessao);
  TNFSeFechaSessaoResponse R;
  R.NumeroLote = ALote;
  R.HashIdent = FPHash;
  R.ArquivoEnvio = AberturaEL("finalizarSessao") + ElementoComValor("hashIdentificador", FPHash) +
                   FechamentoEL("finalizarSessao");
  if (!ChamarSessaoEL(*this, Owner(), R, E, TMetodo::tmFecharSessao, ALote)) return false;

  Owner().SetStatus(TStatusOrvoNFSe::stNFSeAguardaProcesso);
  if (R.ArquivoRetorno.empty()) {
    AdicionarErroProprio(E, Cod201, Desc201);
    R.Sucesso = false;
  } else {
    try {
      dfe::TOrvoXmlDocument doc;
      doc.LoadFromXml(R.ArquivoRetorno);
      if (!doc.Root()) throw std::runtime_error("Arquivo xml vazio.");
      LerListaMensagens(doc.Root(), R, "return", "mensagens");
      R.Sucesso = R.Erros.Count() == 0;
    } catch (const std::exception& e) {
      AdicionarErroProprio(E, Cod999, DescricaoDaRespostaIlegivel(e));
      R.Sucesso = false;
    }
  }
  Owner().SetStatus(TStatusOrvoNFSe::stNFSeIdle);
  return R.Sucesso;
}

// ---- The batch ---------------------------------------------------------------------------------

void TOrvoNFSeProviderEL::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  const std::string cnpj = CnpjDoEmitente();
  const std::string& lote = Response.NumeroLote;
  const std::string id = lote.size() < 13 ? foundation::PreencherComZeros(lote, 13) : lote;
  const std::string loteRps =
      std::string("<LoteRps xmlns=\"") + kNameSpaceLeiauteEL +
      "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"" +
      " xsi:schemaLocation=\"" + kNameSpaceLeiauteEL + " el-nfse.xsd \">" + ElementoComValor("Id", id) +
      ElementoComValor("NumeroLote", lote) +
      ElementoComValor("QuantidadeRps", std::to_string(Owner().NotasFiscais().Count())) +
      "<IdentificacaoPrestador>" + ElementoComValor("CpfCnpj", cnpj) +
      ElementoComValor("IndicacaoCpfCnpj", cnpj.size() == 14 ? "2" : "1") +
      ElementoComValor("InscricaoMunicipal",
                       foundation::FiltrarDigitos(Owner().Configuracoes().Geral().Emitente.InscMun)) +
      "</IdentificacaoPrestador><ListaRps>" + Params.Xml + "</ListaRps></LoteRps>";
  Response.ArquivoEnvio = AberturaEL("EnviarLoteRpsEnvio") + ElementoComValor("identificacaoPrestador", cnpj) +
                          ElementoComValor("hashIdentificador", FPHash) + "<arquivo>" +
                          dfe::EnvolverEmCDATA(loteRps) + "</arquivo>" + FechamentoEL("EnviarLoteRpsEnvio");
}

void TOrvoNFSeProviderEL::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    const TOrvoXmlNode* ret = Filho(raiz, "return");
    if (!ret) return;
    LerListaMensagens(raiz, Response, "return", "mensagens");
    Response.Sucesso = Response.Erros.Count() == 0;
    Response.Data = DataHora(ret, "dataRecebimento");
    Response.NumeroLote = Texto(ret, "numeroLote");
    Response.Protocolo = Texto(ret, "numeroProtocolo");
  });
}

// ---- Batch status and batch query ----------------------------------------------------------------

std::string TOrvoNFSeProviderEL::PedidoDeProtocolo(const char* AElemento, const std::string& AProtocolo) {
  return AberturaEL(AElemento) + ElementoComValor("identificacaoPrestador", CnpjDoEmitente()) +
         ElementoComValor("numeroProtocolo", AProtocolo) + FechamentoEL(AElemento);
}

void TOrvoNFSeProviderEL::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  if (!ConferirPedido(Response, {{Response.Protocolo.empty(), Cod101, Desc101}})) return;
  Response.ArquivoEnvio = PedidoDeProtocolo("ConsultarSituacaoLoteRpsEnvio", Response.Protocolo);
}

void TOrvoNFSeProviderEL::LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "return", "mensagens");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* ret = Filho(raiz, "return");
    if (!ret) return;
    Response.NumeroLote = Texto(ret, "numeroLote");
    Response.Situacao = Texto(ret, "situacaoLoteRps");
    bool ok = false;
    const TSituacaoLoteRps situacao = StrToSituacaoLoteRps(ok, Response.Situacao);
    // A code outside EL's table is described by nothing rather than by the table's first row.
    Response.DescSituacao = ok ? SituacaoLoteRpsToDescr(situacao) : "";
  });
}

void TOrvoNFSeProviderEL::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.Protocolo.empty(), Cod101, Desc101}})) return;
  Response.ArquivoEnvio = PedidoDeProtocolo("ConsultarLoteRpsEnvio", Response.Protocolo);
}

void TOrvoNFSeProviderEL::GuardarNfseDaResposta(const std::string& ARps, const std::string& ANumero,
                                                const std::string& AXml) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  TNotaFiscal* nota = ANumero.empty() ? nullptr : notas.FindByNFSe(ANumero);
  if (!nota && !ARps.empty()) nota = notas.FindByRps(ARps);
  if (!nota) return;
  const std::string rps = nota->XmlRps.empty() ? nota->XmlNfse() : nota->XmlRps;
  nota = GuardarXmlNfse(nota, MontarXmlNfse(rps, AXml));
  if (nota) GravarArquivoNfse(*nota);
}

void TOrvoNFSeProviderEL::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "return", "mensagens");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* e = ElementoDaRespostaEL(raiz, "notasFiscais");
    if (!e) return;
    const auto ler = [&](const TOrvoXmlNode* no) { LerCamposDaNotaEL(no, Response); };
    const auto resumir = [&] {
      TNFSeResumoCollectionItem* resumo = Response.Resumos.New();
      resumo->idNota = Response.idNota;
      resumo->idRps = Response.idRps;
      resumo->NumeroNota = Response.NumeroNota;
      resumo->Data = Response.Data;
      resumo->Situacao = Response.Situacao;
      resumo->NumeroRps = Response.NumeroRps;
    };
    ler(e);
    if (Owner().NotasFiscais().Count() == 0) return;
    const auto itens = e->Childrens().FindAllAnyNs("nfeRpsNotaFiscal");
    if (!itens.empty()) {
      // Every item of the batch gets its note's NFS-e, not only the first one.
      for (const TOrvoXmlNode* item : itens) {
        ler(item);
        resumir();
        GuardarNfseDaResposta(Response.NumeroRps, "", item->OuterXml());
      }
      return;
    }
    if (Response.NumeroNota.empty()) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      return;
    }
    resumir();
    GuardarNfseDaResposta(Response.NumeroRps, Response.NumeroNota, e->OuterXml());
  });
}

// ---- NFS-e queries and cancellation --------------------------------------------------------------

void TOrvoNFSeProviderEL::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.NumeroRps.empty(), Cod102, Desc102}})) return;
  Response.ArquivoEnvio = AberturaEL("ConsultarNfseRpsEnvio") + ElementoComValor("identificacaoRps", Response.NumeroRps) +
                          ElementoComValor("identificacaoPrestador", CnpjDoEmitente()) +
                          FechamentoEL("ConsultarNfseRpsEnvio");
}

void TOrvoNFSeProviderEL::LerRespostaDeNota(TNFSeWebserviceResponse& Response, const char* AFilho, bool AGuardar) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "return", "mensagens");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* e = AFilho ? ElementoDaRespostaEL(raiz, AFilho) : Filho(raiz, "return");
    if (!e) return;
    LerCamposDaNotaEL(e, Response);
    if (AGuardar && Owner().NotasFiscais().Count() > 0)
      GuardarNfseDaResposta(Response.NumeroRps, "", e->OuterXml());
  });
}

void TOrvoNFSeProviderEL::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerRespostaDeNota(Response, "nfeRpsNotaFiscal", true);
}

void TOrvoNFSeProviderEL::MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) {
  const std::string& numero = Response.InfConsultaNFSe.NumeroIniNFSe;
  if (!ConferirPedido(Response, {{numero.empty(), Cod108, Desc108}})) return;
  Response.Metodo = TMetodo::tmConsultarNFSe;
  Response.ArquivoEnvio = AberturaEL("ConsultarNfseEnvio") +
                          ElementoComValor("identificacaoPrestador", CnpjDoEmitente()) +
                          ElementoComValor("numeroNfse", numero) + FechamentoEL("ConsultarNfseEnvio");
}

void TOrvoNFSeProviderEL::LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) {
  LerRespostaDeNota(Response, nullptr, true);
}

void TOrvoNFSeProviderEL::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const std::string& numero = Response.InfCancelamento.NumeroNFSe;
  if (!ConferirPedido(Response, {{numero.empty(), Cod108, Desc108}})) return;
  Response.ArquivoEnvio = AberturaEL("CancelarNfseEnvio") +
                          ElementoComValor("identificacaoPrestador", CnpjDoEmitente()) +
                          ElementoComValor("numeroNfse", numero) + FechamentoEL("CancelarNfseEnvio");
}

void TOrvoNFSeProviderEL::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaDeNota(Response, "nfeRpsNotaFiscal", false);
  if (Response.Erros.Count() > 0) return;
  // The confirmation is the note asked for in the situation "C" (cancelled); a reply without a
  // refusal and without it confirms nothing.
  const std::string& pedida = Response.InfCancelamento.NumeroNFSe;
  if (!MesmoNumeroDeNota(Response.NumeroNota, pedida) || rtl::Trim(Response.Situacao) != "C") {
    CancelamentoNaoConfirmado(Response, pedida, "a situação cancelada (situacao \"C\")");
    Response.Sucesso = false;
    return;
  }
  Response.SucessoCanc = true;
}

// ---- Messages and the assembled NFS-e ----------------------------------------------------------

void TOrvoNFSeProviderEL::LerListaMensagens(const TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                            const std::string& AListTag, const std::string& AMessageTag) {
  const TOrvoXmlNode* pai = AListTag.empty() ? nullptr : Filho(RootNode, AListTag);
  if (!pai) pai = RootNode;
  for (const TOrvoXmlNode* m : pai->Childrens().FindAllAnyNs(AMessageTag)) {
    const TOrvoXmlNode* interna = Filho(m, AMessageTag);
    const std::string texto = interna ? interna->Content() : m->Content();
    if (texto.find(" - ") == std::string::npos) {
      AdicionarErroProprio(Response, "", texto);
      continue;
    }
    std::string marcado = texto;
    for (size_t p = marcado.find(" - "); p != std::string::npos; p = marcado.find(" - ", p + 1))
      marcado.replace(p, 3, "|");
    const std::vector<std::string> partes = foundation::SepararEmVetor(marcado, U'|');
    AdicionarErroProprio(Response, partes.empty() ? "" : partes[0], partes.size() > 1 ? partes[1] : "",
                         partes.size() == 3 ? partes[2] : "");
  }
}

std::string TOrvoNFSeProviderEL::MontarXmlNfse(const std::string& ARps, const std::string& AResposta) {
  const std::string rps = foundation::ConteudoDaTagXml(ARps, "Rps", false, true);
  const auto doRps = [&](const char* tag) { return ElementoInteiroEL(rps, tag); };
  const auto daResposta = [&](const char* tag) { return foundation::ConteudoDaTagXml(AResposta, tag, false, true); };
  return std::string("<notasFiscais xmlns=\"") + kNameSpaceLeiauteEL + "\"><Nfse><Id>" + daResposta("idNota") +
         "</Id>" + doRps("LocalPrestacao") + doRps("IssRetido") + doRps("DataEmissao") +
         "<IdentificacaoNfse><Numero>" + daResposta("numero") + "</Numero><NumeroRps>" + daResposta("rpsnumero") +
         "</NumeroRps><Serie>NFS-e</Serie>" + doRps("Tipo") + "</IdentificacaoNfse>" + doRps("DadosPrestador") +
         doRps("DadosTomador") + doRps("Servicos") + doRps("Valores") + doRps("Observacao") + doRps("Status") +
         "</Nfse></notasFiscais>";
}

// ---- EL's code tables ------------------------------------------------------------------------------

std::string TOrvoNFSeProviderEL::SituacaoLoteRpsToStr(TSituacaoLoteRps t) {
  switch (t) {
    case TSituacaoLoteRps::sLoteNaoProcessado: return "1";
    case TSituacaoLoteRps::sLoteProcessadoErro: return "2";
    case TSituacaoLoteRps::sLoteProcessadoAviso: return "3";
    case TSituacaoLoteRps::sLoteProcessadoSucesso: return "4";
    default: return "";
  }
}

TSituacaoLoteRps TOrvoNFSeProviderEL::StrToSituacaoLoteRps(bool& ok, std::string_view s) {
  ok = true;
  if (s == "2") return TSituacaoLoteRps::sLoteProcessadoErro;
  if (s == "3") return TSituacaoLoteRps::sLoteProcessadoAviso;
  if (s == "4") return TSituacaoLoteRps::sLoteProcessadoSucesso;
  ok = s == "1";
  return TSituacaoLoteRps::sLoteNaoProcessado;
}

std::string TOrvoNFSeProviderEL::SituacaoLoteRpsToDescr(TSituacaoLoteRps t) {
  switch (t) {
    case TSituacaoLoteRps::sLoteNaoProcessado: return "Lote Não Processado";
    case TSituacaoLoteRps::sLoteProcessadoErro: return "Lote Processado com Erro";
    case TSituacaoLoteRps::sLoteProcessadoAviso: return "Lote Processado com Aviso";
    case TSituacaoLoteRps::sLoteProcessadoSucesso: return "Lote Processado com Sucesso";
    default: return "";
  }
}

std::string TOrvoNFSeProviderEL::SituacaoTributariaToStr(TnfseSituacaoTributaria t) {
  switch (t) {
    case TnfseSituacaoTributaria::stNormal: return "1";
    case TnfseSituacaoTributaria::stRetencao: return "2";
    default: return "";
  }
}

TnfseSituacaoTributaria TOrvoNFSeProviderEL::StrToSituacaoTributaria(bool& ok, std::string_view s) {
  ok = true;
  if (s == "2") return TnfseSituacaoTributaria::stRetencao;
  ok = s == "1";
  return TnfseSituacaoTributaria::stNormal;
}

std::string TOrvoNFSeProviderEL::SituacaoTributariaDescricao(TnfseSituacaoTributaria t) {
  switch (t) {
    case TnfseSituacaoTributaria::stRetencao: return "Retido";
    case TnfseSituacaoTributaria::stNormal: return "Não Retido";
    default: return "";
  }
}

std::string TOrvoNFSeProviderEL::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) {
  const auto i = static_cast<int>(t);
  return i <= static_cast<int>(TnfseRegimeEspecialTributacao::retMicroempresarioEmpresaPP) ? std::to_string(i) : "";
}

TnfseRegimeEspecialTributacao TOrvoNFSeProviderEL::StrToRegimeEspecialTributacao(bool& ok, std::string_view s) {
  ok = s.size() == 1 && s[0] >= '0' && s[0] <= '6';
  return ok ? static_cast<TnfseRegimeEspecialTributacao>(s[0] - '0') : TnfseRegimeEspecialTributacao::retNenhum;
}

}  // namespace orvo::nfse
