// nfse/providers/fisco/nfse_provider_fisco.cpp — Fisco's settings, its requests without namespace
// declarations and its SOAP 1.2 client (one operation table per environment).
#include "nfse/providers/fisco/nfse_provider_fisco.h"

#include <deque>
#include <vector>

#include "foundation/util_strings.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/fisco/nfse_w_fisco.h"

namespace orvo::nfse {
namespace {

struct OperacaoFisco {
  TMetodo metodo;
  const char* operacao;  // "recepcionarLoteRps"
  const char* resposta;  // "EnviarLoteRpsResposta"
};
constexpr OperacaoFisco kOperacoesFisco[] = {
    {TMetodo::tmRecepcionar, "recepcionarLoteRps", "EnviarLoteRpsResposta"},
    {TMetodo::tmRecepcionarSincrono, "recepcionarLoteRpsSincrono", "EnviarLoteRpsResposta"},
    {TMetodo::tmGerar, "gerarNfse", "GerarNfseResposta"},
    {TMetodo::tmConsultarLote, "consultarLoteRps", "ConsultarLoteRpsResposta"},
    {TMetodo::tmConsultarNFSePorFaixa, "consultarNfsePorFaixa", "ConsultarNfseFaixaResposta"},
    {TMetodo::tmConsultarNFSePorRps, "consultarNfsePorRps", "ConsultarNfseRpsResposta"},
    {TMetodo::tmConsultarNFSeServicoPrestado, "consultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"},
    {TMetodo::tmConsultarNFSeServicoTomado, "consultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"},
    {TMetodo::tmCancelarNFSe, "cancelarNfse", "CancelarNfseResposta"},
    {TMetodo::tmSubstituirNFSe, "substituirNfse", "SubstituirNfseResposta"},
};

// The reply: the Body's content, the escaped answer decoded, its declaration out.
constexpr TPassoLimpeza kLimpezaFisco[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
};

// The client table of one environment: "nfse:<op>" holding "nfse:xml" with the message in CDATA,
// the action the service + "/" + the operation, the answer under "<op>Result".
class TabelaFisco {
 public:
  explicit TabelaFisco(bool AProducao)
      : FServico(ServicoFisco(AProducao)), FAcaoBase(FServico + "/"),
        FDeclaracao(" xmlns:nfse=\"" + FServico + "\"") {
    for (const OperacaoFisco& o : kOperacoesFisco) {
      const std::string operacao = o.operacao;
      FLinhas.push_back(TOperacaoCliente{o.metodo, Guardar("nfse:" + operacao), TLocalNameSpace::Envelope,
                                         Guardar(operacao), "", "nfse:xml", TEmpacotamento::CDATA,
                                         {Guardar(operacao + "Result"), o.resposta}});
    }
    FTabela = TTabelaCliente{FLinhas, FAcaoBase, kLimpezaFisco};
  }
  const TTabelaCliente& Tabela() const { return FTabela; }
  const std::string& Declaracao() const { return FDeclaracao; }

 private:
  std::string_view Guardar(std::string ATexto) { return FTextos.emplace_back(std::move(ATexto)); }

  std::string FServico, FAcaoBase, FDeclaracao;
  std::deque<std::string> FTextos;
  std::vector<TOperacaoCliente> FLinhas;
  TTabelaCliente FTabela;
};

const TabelaFisco& ClienteFisco(bool AProducao) {
  static const TabelaFisco producao(true);
  static const TabelaFisco homologacao(false);
  return AProducao ? producao : homologacao;
}

bool EmProducao(TOrvoNFSeX& AOwner) { return AOwner.Configuracoes().WebServices().AmbienteCodigo() == 1; }

}  // namespace

std::string ServicoFisco(bool AProducao) {
  return std::string(kFiscoBase) +
         (AProducao ? "/wsnfseabrasf/ServicosNFSEAbrasf.asmx" : "/wsnfseabrasf/ServicosNFSEAbrasfHomologacao.asmx");
}

namespace {

void ConfigurarFisco203(TOrvoNFSeProviderABRASFv2& p) {
  p.ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.03";
  ws.VersaoAtrib = "2.03";
  ws.AtribVerLote = "versao";
  p.FormatarDatasDasRespostas(dfe::TOrvoTipoCampo::tcDatVcto);
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteFisco203(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap12>>(
      p, p.Owner(), AMetodo, "application/soap+xml", ClienteFisco(EmProducao(p.Owner())).Tabela(),
      ClienteFisco(EmProducao(p.Owner())).Declaracao());
}

void SemNameSpaceDoLayout(TOrvoNFSeProviderABRASFv2& p, TNFSeWebserviceResponse& Response, TMetodo) {
  Response.ArquivoEnvio =
      SubstituirNasTags(Response.ArquivoEnvio, " xmlns=\"" + p.ConfigMsgDados().XmlRps.xmlns + "\"", "");
}

}  // namespace

const TOrvoNFSeProviderFisco203::TLinha kLinhaFisco203{
    .Configurar = &ConfigurarFisco203,
    .AjustarEscrita = &AjustarEscritaFisco203,
    .AjustarLeitura = &AjustarLeituraFisco203,
    .Declaracao = {},
    .CriarCliente = &CriarClienteFisco203,
    .AposConferirSchema = &SemNameSpaceDoLayout,
};

}  // namespace orvo::nfse
