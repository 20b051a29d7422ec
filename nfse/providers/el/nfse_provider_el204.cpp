// nfse/providers/el/nfse_provider_el204.cpp — EL on ABRASF 2.04: settings, writer options, client.
//
// The ABRASF 2.0x provider, writer and reader under EL's names: each RPS and the batch signed, the
// data version "2.04" in the header and the version attribute, the provider in the batch, the final
// number of a range query always written. The writer writes rates with two decimals, the
// complementary information when filled, the taker's Cep always and never its country, the service
// code, description and municipality in their second place only when filled, and the taker as
// "TomadorServico".
//
// The client wraps each operation as "nfse:<Operation>" holding "nfse:<Operation>Request" with the
// header ("nfseCabecMsg") and the message ("nfseDadosMsg"), both in CDATA, "xmlns:nfse" bound to
// the ABRASF namespace on the envelope, the SOAP action that namespace + "/" + the operation; the
// answer lies in "<Operation>Response/outputXML".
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

namespace {

void ConfigurarEL204(TOrvoNFSeProviderABRASFv2& p) {
  p.ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  p.ConfigAssinar().Rps = true;
  p.ConfigAssinar().LoteRps = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.04";
  ws.VersaoAtrib = "2.04";
  p.ConfigMsgDados().GerarPrestadorLoteRps = true;
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
}

void AjustarEscritaEL204(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.NrOcorrInformacoesComplemetares = 0;
  w.NrOcorrCepTomador = 1;
  w.NrOcorrCodigoPaisTomador = -1;
  w.NrOcorrCodTribMun_1 = w.NrOcorrDiscriminacao_1 = w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrCodTribMun_2 = w.NrOcorrDiscriminacao_2 = w.NrOcorrCodigoMunic_2 = 0;
  w.TagTomador = "TomadorServico";
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteEL204(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>>(
      p, p.Owner(), AMetodo, "text/xml",
      TabelaEL204().Tabela(), std::string(" xmlns:nfse=\"") + kNameSpaceAbrasfEL204 + "\"");
}

}  // namespace

const TOrvoNFSeProviderEL204::TLinha kLinhaEL204{
    .Configurar = &ConfigurarEL204,
    .AjustarEscrita = &AjustarEscritaEL204,
    .CriarCliente = &CriarClienteEL204,
};

}  // namespace orvo::nfse
