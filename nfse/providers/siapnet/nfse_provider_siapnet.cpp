// nfse/providers/siapnet/nfse_provider_siapnet.cpp — SiapNet's settings, reader and client.
#include "nfse/providers/siapnet/nfse_provider_siapnet.h"

#include "dfe/dfe_util.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/isscamacari/nfse_provider_isscamacari.h"

namespace orvo::nfse {
namespace {

// The Body's content, the escaped answer decoded, its declaration, line breaks and markers and the
// blanks between tags out.
constexpr TPassoLimpeza kLimpezaSiapNet[] = {
    {TTipoPassoLimpeza::ConteudoBody},         {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},         {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::CompactarEspacos},
};

// The code completed to seven digits; an empty code stays empty (completing it would make the
// note's code the marker of an invalid one).
std::string CodigoCompletoSiapNet(const std::string& ACodigo) {
  return ACodigo.empty() ? std::string() : dfe::CompletarCodigoMunicipio(ACodigo);
}

}  // namespace

namespace {

using TLeitorSiapNet = TNFSeR_ABRASFv2;
using TNode = TLeitorSiapNet::TNode;

// "Nome/UF" of the municipality ACodigo, whatever the code (an empty one or one the table lacks
// gives "/").
std::string NomeComUFSiapNet(TLeitorSiapNet& l, const std::string& ACodigo) {
  std::string uf, nome;
  l.LerMunicipioIbge(TLeitorSiapNet::CodigoDoMunicipio(ACodigo), uf, nome);
  return nome + "/" + uf;
}

// AGrupo's municipality code ATag completed; a code that is no number stops the reading naming
// the element and the text as written, before completing could turn it into another text.
std::string CodigoLidoSiapNet(TLeitorSiapNet& l, TNode AGrupo, std::string_view ATag) {
  const std::string codigo = l.Texto(AGrupo, ATag);
  l.CodigoDoMunicipioEstrito(AGrupo, ATag, "", codigo);
  return CodigoCompletoSiapNet(codigo);
}

template <TEndereco& (*AEndereco)(TNFSe&)>
void LerCodigoMunicipioSiapNet(TLeitorSiapNet& l, TNode g) {
  AEndereco(*l.NFSe).CodigoMunicipio = CodigoLidoSiapNet(l, g, "CodigoMunicipio");
}

void AjustarLeituraSiapNet200(TLeitorSiapNet& ALeitor) {
  using L = TLeitorSiapNet;
  // The addresses: no street fallback, the municipality code completed; the taker's without a country.
  ALeitor.CamposEnderecoPrestador.Renomear("Endereco", "Endereco");
  ALeitor.CamposEnderecoPrestador.TrocarLeitura(
      "CodigoMunicipio", &LerCodigoMunicipioSiapNet<&CampoDaNota<&TNFSe::Prestador, &TDadosPrestador::Endereco>>);
  ALeitor.CamposEnderecoTomador.Renomear("Endereco", "Endereco");
  ALeitor.CamposEnderecoTomador.TrocarLeitura(
      "CodigoMunicipio", &LerCodigoMunicipioSiapNet<&CampoDaNota<&TNFSe::Tomador, &TDadosTomador::Endereco>>);
  ALeitor.CamposEnderecoTomador.Remover("CodigoPais");

  // The service: the list item as written, no national code, the municipalities' codes completed
  // and named whatever the code, the withheld ISS kept beside the ISS value.
  L::TCampos& servico = ALeitor.CamposServico;
  servico.TrocarLeitura("ItemListaServico", [](L& l, TNode g) {
    TDadosServico& s = l.NFSe->Servico;
    s.ItemListaServico = l.PadronizarItemServico(l.Texto(g, "ItemListaServico"));
    s.xItemListaServico = l.BuscarDescricaoServico(s.ItemListaServico);
  });
  servico.Remover("CodigoServicoNacional");
  servico.TrocarLeitura("CodigoMunicipio", [](L& l, TNode g) {
    l.NFSe->Servico.CodigoMunicipio = CodigoLidoSiapNet(l, g, "CodigoMunicipio");
  });
  servico.TrocarLeitura("MunicipioPrestacaoServico", [](L& l, TNode) {
    TDadosServico& s = l.NFSe->Servico;
    s.MunicipioPrestacaoServico = NomeComUFSiapNet(l, s.CodigoMunicipio);
  });
  servico.TrocarLeitura("MunicipioIncidencia", [](L& l, TNode g) {
    TDadosServico& s = l.NFSe->Servico;
    const std::string incidencia = CodigoLidoSiapNet(l, g, "MunicipioIncidencia");
    s.MunicipioIncidencia = L::CodigoDoMunicipio(incidencia);
    s.xMunicipioIncidencia = NomeComUFSiapNet(l, incidencia);
  });
  servico.Remover("xMunicipioIncidencia");
  servico.TrocarLeitura("Totais", [](L& l, TNode) {
    // The withheld ISS is the ISS value, which stays as read; the total without the tourism tax.
    TValores& v = l.NFSe->Servico.Valores;
    const double iss = v.ValorIss;
    l.CalcularValoresDerivados(false);
    v.ValorIss = iss;
  });
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteSiapNet200(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAbrasf2DaChamada>(p, p.Owner(), AMetodo, "text/xml",
                                                                    FormaServicoAbrasf2(), OperacoesAbrasf2(),
                                                                    kLimpezaSiapNet);
}

void ConfigurarSiapNet200(TOrvoNFSeProviderABRASFv2& p) {
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.RpsGerarNFSe = true;
}

}  // namespace

const TOrvoNFSeProviderSiapNet200::TLinha kLinhaSiapNet200{
    .Configurar = &ConfigurarSiapNet200,
    .AjustarLeitura = &AjustarLeituraSiapNet200,
    .CriarCliente = &CriarClienteSiapNet200,
};

}  // namespace orvo::nfse
