// nfse/providers/el/nfse_provider_el204.cpp — EL on ABRASF 2.04: settings, writer options, client.
#include "nfse/providers/el/nfse_provider_el204.h"

#include <deque>
#include <vector>

namespace orvo::nfse {
namespace {

// The Body's content, the escaped answer decoded, its declaration out.
constexpr TPassoLimpeza kLimpezaEL204[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
};

// The ten operations: "nfse:<Operation>" around "nfse:<Operation>Request", header and message in
// CDATA, the answer under "<Operation>Response/outputXML" (the Body's content is the
// "<Operation>Response" element, so the path starts below it).
class TTabelaEL204 {
 public:
  TTabelaEL204() {
    for (const TOperacaoAbrasf2& op : OperacoesAbrasf2()) {
      const std::string nome(op.Operacao);
      FLinhas.push_back(TOperacaoCliente{op.Metodo, Guardar("nfse:" + nome), TLocalNameSpace::Envelope, op.Operacao,
                                         "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::CDATA,
                                         {"outputXML", op.Resposta},
                                         Guardar("nfse:" + nome + "Request")});
    }
    FAcaoBase = std::string(kNameSpaceAbrasfEL204) + "/";
    FTabela = TTabelaCliente{FLinhas, FAcaoBase, kLimpezaEL204};
  }
  const TTabelaCliente& Tabela() const { return FTabela; }

 private:
  std::string_view Guardar(std::string ATexto) { return FTextos.emplace_back(std::move(ATexto)); }
  std::deque<std::string> FTextos;
  std::vector<TOperacaoCliente> FLinhas;
  std::string FAcaoBase;
  TTabelaCliente FTabela;
};

const TTabelaEL204& TabelaEL204() {
  static const TTabelaEL204 tabela;
  return tabela;
}

}  // namespace

TOrvoNFSeXWebserviceEL204::TOrvoNFSeXWebserviceEL204(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                     const std::string& AMethod, const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, TabelaEL204().Tabela(),
                                   std::string(" xmlns:nfse=\"") + kNameSpaceAbrasfEL204 + "\"") {}

void TNFSeW_EL204::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  FormatoAliq = TOrvoTipoCampo::tcDe2;
  NrOcorrInformacoesComplemetares = 0;
  NrOcorrCepTomador = 1;
  NrOcorrCodigoPaisTomador = -1;
  NrOcorrCodTribMun_1 = NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
  NrOcorrCodTribMun_2 = NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 0;
  TagTomador = "TomadorServico";
}

void TOrvoNFSeProviderEL204::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  ConfigAssinar().Rps = true;
  ConfigAssinar().LoteRps = true;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.04";
  ws.VersaoAtrib = "2.04";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  ConfigMsgDados().DadosCabecalho = MontarCabecalho();
}

}  // namespace orvo::nfse
