// nfse_legacy/servicos/pnfs_servico_substituir.cpp — the NFS-e substitution of the older NFS-e
// component.
#include "nfse_legacy/servicos/pnfs_servico_substituir.h"

#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "nfse_legacy/escrita/pnfs_conjunto_provedores.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "nfse_legacy/retorno/pnfs_leitura_resposta.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

constexpr const char* kSubsUriRefXhtml = "http://www.w3.org/TR/2000/REC-xhtml1-20000126/";
constexpr const char* kSubsVersaProducao = "http://nfse.cataguases.mg.gov.br/webservices/2.02/nfse_v202.xsd";
constexpr const char* kSubsVersaTeste = "http://homologacao.versatecnologia.com.br/webservices/2.02/nfse_v202.xsd";

constexpr TConjuntoProvedores kSubsUriRef{proISSNet, proISSIntel};
constexpr TConjuntoProvedores kSubsSemUri{proEquiplano, proPublica};
// The cancellation note groups go in place of the RPS.
constexpr TConjuntoProvedores kSubsNotasDsf{proIssDSF, proSiat};
// The whole request is signed whatever the provider file says.
constexpr TConjuntoProvedores kSubsAssinaTudo{proWebISSv2, proDeISS};

std::string SubsTrocar(std::string texto, const std::string& de, const std::string& para) {
  if (de.empty()) return texto;
  for (size_t pos = 0; (pos = texto.find(de, pos)) != std::string::npos; pos += para.size())
    texto.replace(pos, de.size(), para);
  return texto;
}

}  // namespace

TNFSeSubstituirNFSe::TNFSeSubstituirNFSe(TOrvoNFSeDono* AOwner, TNotasFiscais& ANotasFiscais) : TNFSeWebService(AOwner) {
  FNotasFiscais = &ANotasFiscais;
}

TNFSeSubstituirNFSe::~TNFSeSubstituirNFSe() = default;

void TNFSeSubstituirNFSe::Clear() {
  TNFSeWebService::Clear();
  FPStatus = stNFSeSubstituicao;
  FPLayout = LayNfseSubstituiNfse;
  FPArqEnv = "ped-sub";
  FPArqResp = "sub";
  FDataHora = 0;
  FSituacao.clear();
  FRetornoNFSe.reset();
}

void TNFSeSubstituirNFSe::DefinirServicoEAction() {
  FPServico = "NFSeSubNfse";
  FPSoapAction = FPConfiguracoesNFSe->Geral().ConfigSoapAction.Substituir;
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeSubstituirNFSe::DefinirURL() {
  FPLayout = LayNfseSubstituiNfse;
  TNFSeWebService::DefinirURL();
}

void TNFSeSubstituirNFSe::DefinirDadosMsg() {
  TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  const TParamEnvelope& substituir = geral.ConfigEnvelope.Substituir;
  const TParamEnvelope& cancelar = geral.ConfigEnvelope.Cancelar;
  TNotasFiscais& notas = *FNotasFiscais;

  FCabecalhoStr = substituir.CabecalhoStr;
  FDadosStr = substituir.DadosStr;
  FTagGrupo = substituir.TagGrupo;
  // The embedded cancellation is signed as a cancellation.
  FTagElemento = cancelar.TagElemento;
  FDocElemento = cancelar.DocElemento;
  FInfElemento = cancelar.InfElemento;
  FxsdServico = geral.ConfigSchemas.ServicoSubstituir;

  std::string atributo_id;
  if (!geral.ConfigGeral.Identificador.empty())
    atributo_id = " " + geral.ConfigGeral.Identificador + "=\"" +
                  (FProvedor == ProTecnos ? FNumeroNFSe : "sub" + FNumeroNFSe) + "\"";

  InicializarDadosMsg(substituir.IncluiEncodingCab);

  FGerarDadosMsg = std::make_unique<TNFSeG>();
  {
    rtl::ScopeExit liberar([this]() noexcept { FGerarDadosMsg.reset(); });

    if (!FTagGrupo.empty()) FTagGrupo = FPrefixo3 + FTagGrupo;
    if (!FDocElemento.empty()) FDocElemento = FPrefixo3 + FDocElemento;

    const bool assinado = geral.ConfigAssinar.RPS || geral.ConfigAssinar.SubstituirRps;
    for (int i = 0; i < notas.Count(); ++i) {
      if (assinado)
        IncluirRpsAssinado(notas[i].XMLAssinado());
      else
        IncluirRpsNaoAssinado(notas[i].XMLOriginal());
    }

    if (kSubsUriRef.Contem(FProvedor)) {
      FURI.clear();
      FURIRef = kSubsUriRefXhtml;
    } else if (kSubsSemUri.Contem(FProvedor)) {
      FURI.clear();
    } else if (FProvedor == proDigifred) {
      FURI = "CANC" + FNumeroNFSe;
    } else if (FProvedor == proSaatri) {
      FURI = "Cancelamento_" + geral.Emitente.CNPJ;
    } else if (FProvedor == ProTecnos) {
      FURI = FNumeroNFSe;
    } else {
      FURI = "Canc_" + FNumeroNFSe;
    }

    DefinirTagIeTagF();

    if (kSubsNotasDsf.Contem(FProvedor)) {
      FvNotas.clear();
      dfe::TGerador gerador;
      for (int i = 0; i < notas.Count(); ++i) {
        const TNFSe& n = notas[i].NFSe();
        gerador.wGrupo("Nota Id=\"nota:" + n.Numero + "\"");
        gerador.wCampo(tcStr, "", "InscricaoMunicipalPrestador", 1, 11, 1, geral.Emitente.InscMun, "");
        gerador.wCampo(tcStr, "", "NumeroNota", 1, 12, 1, foundation::FiltrarDigitos(n.Numero), "");
        gerador.wCampo(tcStr, "", "CodigoVerificacao", 1, 255, 1, n.CodigoVerificacao, "");
        gerador.wCampo(tcStr, "", "MotivoCancelamento", 1, 80, 1, FMotivoCancelamento, "");
        gerador.wGrupo("/Nota");
      }
      FvNotas = gerador.ArquivoFormatoXML;
    }

    CarregarDadosEmitente();
    TNFSeG& g = *FGerarDadosMsg;
    g.NumeroNFSe = FNumeroNFSe;
    g.CodigoCanc = FCodigoCancelamento;
    g.MotivoCanc = FMotivoCancelamento;
    g.NumeroRps = FNumeroRps;
    g.QtdeNotas = notas.Count();
    g.Notas = FvNotas;
    g.NumeroLote = notas.NumeroLote;
    g.Transacao = notas.Transacao;
    CopiarOpcoesGerador(g.Gerador.Opcoes);

    FPDadosMsg = g.Gera_DadosMsgSubstituirNFSe();
    // A provider without the cancellation message cannot substitute: the RPS alone would reach the
    // city as a new note and leave the replaced NFS-e standing.
    if (FPDadosMsg.empty())
      DispararExcecao("A funcionalidade [Substituir NFSe] não foi disponibilizada pelo provedor: " + geral.xProvedor());
    if (FProvedor == proSystemPro) FPDadosMsg = FTagI + FPDadosMsg + FTagF;
    FIDLote = g.IdLote;
  }

  const std::string abertura = "<" + FPrefixo3 + "SubstituirNfseEnvio" +
                               (FProvedor == proDSFv2 ? std::string() : FNameSpaceDad) + ">" + "<" + FPrefixo3 +
                               "SubstituicaoNfse" + atributo_id + ">";
  // The cancellation is signed inside the substitution elements it travels in: signed on its
  // own, the namespace it then takes from them would change what the signature covers and no
  // municipality could verify it.
  if (geral.ConfigAssinar.Cancelar && !FPDadosMsg.empty())
    AssinarDadosMsg(abertura + FPDadosMsg + FTagF, FDocElemento, FInfElemento, "Falha ao Assinar - Cancelar: ");

  // Only the signed cancellation request is kept; a body without one leaves the RPS alone.
  const std::string pedido = foundation::ConteudoDaTagXml(FPDadosMsg, FPrefixo3 + "Pedido", true);
  FPDadosMsg = abertura + pedido + FvNotas + FTagF;

  if (kSubsAssinaTudo.Contem(FProvedor) || geral.ConfigAssinar.Substituir)
    AssinarDadosMsg(FPDadosMsg, "SubstituirNfseEnvio", "SubstituicaoNfse", "Falha ao Assinar - SubstituirNfseEnvio: ");

  if (geral.ConfigSchemas.Validar)
    notas.ValidarLote(FPDadosMsg, foundation::PastaComBarra(FPConfiguracoesNFSe->Arquivos().PathSchemas()) +
                                      geral.ConfigSchemas.ServicoSubstituir);

  if (FProvedor == proVersaTecnologia &&
      FPConfiguracoesNFSe->WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taHomologacao)
    FPDadosMsg = SubsTrocar(FPDadosMsg, kSubsVersaProducao, kSubsVersaTeste);

  IncluirEncodingDados(substituir.IncluiEncodingDados);
  FDadosEnvelope = substituir.Envelope;

  if (FPDadosMsg.empty() || FDadosEnvelope.empty())
    DispararExcecao("A funcionalidade [Substituir NFSe] não foi disponibilizada pelo provedor: " + geral.xProvedor());
}

std::string TNFSeSubstituirNFSe::CarimboArquivo() { return foundation::NomeArquivoSeguro(FNumeroNFSe); }

bool TNFSeSubstituirNFSe::TratarResposta() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  FPMsg.clear();
  FaMsg.clear();
  FPRetWS = ExtrairRetorno(geral.ConfigGrupoMsgRet.GrupoMsg, geral.ConfigGrupoMsgRet.Substituir);
  bool resultado = ExtrairNotasRetorno();
  // The new note names the note it replaced: one replacing another note than the one asked for is
  // no substitution of that note (the new note stays the note of the RPS sent, as the city issued it).
  const std::string pedida = rtl::Trim(FNumeroNFSe);
  TNotasFiscais& notas = *FNotasFiscais;
  for (int i = 0; i < notas.Count() && !pedida.empty(); ++i) {
    const TNFSe& n = notas[i].NFSe();
    const std::string substituida = rtl::Trim(n.NfseSubstituida);
    if (!notas[i].Confirmada || substituida.empty() || MesmoNumeroRespostaNFSe(substituida, pedida)) continue;
    AcrescentarMsg("", "A resposta é sobre a substituição da NFS-e " + substituida + ", não a NFS-e " + pedida +
                           " pedida: a substituição não foi confirmada",
                   "");
    resultado = false;
  }
  return resultado;
}

}  // namespace orvo::nfse_legacy
