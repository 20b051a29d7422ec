// nfse/providers/abase/nfse_provider_abase.cpp — ABase's settings, writer, client and its reader of
// the query by RPS.
#include "nfse/providers/abase/nfse_provider_abase.h"

#include <exception>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"

namespace orvo::nfse {
namespace {

// The four operations ABase's service offers, by its names.
constexpr TOperacaoAbrasf2 kOperacoesABase[] = {
    {TMetodo::tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
    {TMetodo::tmConsultarLote, "ConsultaLoteRps", "ConsultarLoteRpsResposta"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultaNfseRps", "ConsultarNfseRpsResposta"},
    {TMetodo::tmCancelarNFSe, "CancelaNfse", "CancelarNfseResposta"},
};

// The Body's content, the escaped answer decoded, its declaration out.
constexpr TPassoLimpeza kLimpezaABase[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
};

TFormaAbrasf2 FormaABase() {
  TFormaAbrasf2 f;
  f.Prefixo = "nfs";
  f.SufixoElemento = "";
  f.LocalNameSpace = TLocalNameSpace::Elemento;
  f.NameSpace = kNameSpaceServicoABase;
  f.AcaoBase = std::string(kNameSpaceServicoABase) + "/";
  f.TagsAntes = {};
  f.ComResultado = true;
  f.FilhoCabecalho = "nfs:nfseCabecMsg";
  f.FilhoDados = "nfs:nfseDadosMsg";
  return f;
}

void ErroABase(TNFSeWebserviceResponse& Response, const std::string& ACodigo, const std::string& ADescricao) {
  auto* m = Response.Erros.New();
  m->Codigo = ACodigo;
  m->Descricao = ADescricao;
}

}  // namespace

namespace {

void AjustarEscritaABase201(TNFSeW_ABRASFv2& w) { w.NrOcorrOutrasInformacoes = 0; }

void ConfigurarABase201(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaNFSe = false;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteSincrono = s.EnviarUnitario = s.ConsultarFaixaNfse = s.ConsultarServicoPrestado =
      s.ConsultarServicoTomado = s.SubstituirNfse = false;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  p.UsarNameSpaceUnico(kNameSpaceEsquemaABase);
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = "2.01";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
}

}  // namespace

const TOrvoNFSeProviderABase201::TLinha kLinhaABase201{
    .Configurar = &ConfigurarABase201,
    .AjustarEscrita = &AjustarEscritaABase201,
    .Declaracao = {},
};

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderABase201::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceABase201>(*this, Owner(), AMetodo, "text/xml", FormaABase(),
                                                            kOperacoesABase, kLimpezaABase);
}

void TOrvoNFSeProviderABase201::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  using dfe::resposta::Filho;
  using dfe::resposta::Texto;
  if (Response.ArquivoRetorno.empty()) {
    ErroABase(Response, Cod201, Desc201);
    return;
  }
  try {
    dfe::TOrvoXmlDocument documento;
    documento.LoadFromXml(Response.ArquivoRetorno);
    const dfe::TOrvoXmlNode* raiz = documento.Root();
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    const dfe::TOrvoXmlNode* lista = Filho(raiz, "ListaNfse");
    const dfe::TOrvoXmlNode* comp = Filho(lista ? lista : raiz, "CompNfse");
    if (!comp) {
      ErroABase(Response, Cod203, Desc203);
      return;
    }
    if (const dfe::TOrvoXmlNode* cancelamento = Filho(comp, "NfseCancelamento")) {
      const dfe::TOrvoXmlNode* confirmacao = Filho(cancelamento, "Confirmacao");
      if (!confirmacao) confirmacao = Filho(cancelamento, "ConfirmacaoCancelamento");
      if (!confirmacao) return;
      Response.DataCanc = dfe::resposta::DataHora(confirmacao, "DataHora");
      Response.DescSituacao = Response.DataCanc > 0 ? "Nota Cancelada" : "";
    }
    const dfe::TOrvoXmlNode* nfse = Filho(comp, "Nfse");
    if (!nfse) {
      ErroABase(Response, Cod203, Desc203);
      return;
    }
    const dfe::TOrvoXmlNode* inf = Filho(nfse, "InfNfse");
    if (!inf) return;
    Response.NumeroNota = Texto(inf, "Numero");
    Response.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    Response.Data = dfe::resposta::DataHora(inf, "DataEmissao");
    TNotaFiscal* nota = Owner().NotasFiscais().FindByNFSe(Response.NumeroNota);
    if (!nota) {
      // The RPS's identification right in the NFS-e's information, or where ABase's schema puts it:
      // in the RPS of the service declaration. A note the city returned without either is kept as a
      // note of its own, never dropped.
      const dfe::TOrvoXmlNode* rps = Filho(inf, "IdentificacaoRps");
      if (!rps)
        rps = Filho(Filho(Filho(Filho(inf, "DeclaracaoPrestacaoServico"), "InfDeclaracaoPrestacaoServico"), "Rps"),
                    "IdentificacaoRps");
      if (rps) nota = Owner().NotasFiscais().FindByRps(Texto(rps, "Numero"));
    }
    nota = GuardarXmlNfse(nota, XmlDoNoComNameSpaces(comp));
    if (nota) GravarArquivoNfse(*nota);
  } catch (const std::exception& e) {
    ErroABase(Response, Cod999, DescricaoDaRespostaIlegivel(e));
  }
}

}  // namespace orvo::nfse
