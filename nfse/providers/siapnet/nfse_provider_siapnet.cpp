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

void TNFSeR_SiapNet200::LerEnderecoSiapNet(TNode AEndereco, TEndereco& e, bool AComPais) {
  e.Endereco = Texto(AEndereco, "Endereco");
  e.Numero = Texto(AEndereco, "Numero");
  e.Complemento = Texto(AEndereco, "Complemento");
  e.Bairro = Texto(AEndereco, "Bairro");
  e.CodigoMunicipio = CodigoCompletoSiapNet(Texto(AEndereco, "CodigoMunicipio"));
  e.UF = Texto(AEndereco, "Uf");
  if (AComPais) e.CodigoPais = Inteiro(AEndereco, "CodigoPais");
  e.CEP = Texto(AEndereco, "Cep");
  std::string uf;
  LerMunicipioIbge(CodigoDoMunicipio(e.CodigoMunicipio), uf, e.xMunicipio);
  if (e.UF.empty()) e.UF = uf;
}

void TNFSeR_SiapNet200::ExtrairEnderecoPrestador(TNode ANode, std::string_view AEndereco) {
  if (TNode endereco = Filho(ANode, AEndereco)) LerEnderecoSiapNet(endereco, NFSe->Prestador.Endereco, true);
}

void TNFSeR_SiapNet200::ExtrairEnderecoTomador(TNode ANode) {
  TEndereco& e = NFSe->Tomador.Endereco;
  if (TNode endereco = Filho(ANode, "Endereco")) LerEnderecoSiapNet(endereco, e, false);
  if (TNode exterior = Filho(ANode, "EnderecoExterior")) {
    const std::string completo = Texto(exterior, "EnderecoCompletoExterior");
    if (!completo.empty()) e.Endereco = completo;
    e.CodigoPais = Inteiro(exterior, "CodigoPais");
    if (e.CodigoPais > 0 && e.CodigoPais != 1058) e.UF = "EX";
  }
}

void TNFSeR_SiapNet200::ExtrairServico(TNode ANode) {
  TNode s = Filho(ANode, "Servico");
  if (!s) return;
  TDadosServico& servico = NFSe->Servico;
  IOrvoNFSeXProvider& p = Owner();
  bool ok = false;
  const auto nomeComUF = [this](const std::string& ACodigo) {
    std::string uf, nome;
    LerMunicipioIbge(CodigoDoMunicipio(ACodigo), uf, nome);
    return nome + "/" + uf;
  };

  ExtrairValores(s);
  const std::string responsavel = Texto(s, "ResponsavelRetencao");
  servico.ResponsavelRetencao =
      responsavel.empty() ? TnfseResponsavelRetencao::rtNenhum : p.StrToResponsavelRetencao(ok, responsavel);
  servico.ItemListaServico = PadronizarItemServico(Texto(s, "ItemListaServico"));
  servico.xItemListaServico = BuscarDescricaoServico(servico.ItemListaServico);
  servico.CodigoCnae = Texto(s, "CodigoCnae");
  servico.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
  servico.CodigoNBS = Texto(s, "CodigoNbs");
  servico.Discriminacao = TextoComQuebras(s, "Discriminacao");
  servico.CodigoMunicipio = CodigoCompletoSiapNet(Texto(s, "CodigoMunicipio"));
  servico.MunicipioPrestacaoServico = nomeComUF(servico.CodigoMunicipio);
  servico.CodigoPais = Inteiro(s, "CodigoPais");
  servico.ExigibilidadeISS = p.StrToExigibilidadeISS(ok, Texto(s, "ExigibilidadeISS"));
  servico.IdentifNaoExigibilidade = Texto(s, "IdentifNaoExigibilidade");
  const std::string incidencia = CodigoCompletoSiapNet(Texto(s, "MunicipioIncidencia"));
  servico.MunicipioIncidencia = CodigoDoMunicipio(incidencia);
  servico.xMunicipioIncidencia = nomeComUF(incidencia);
  servico.NumeroProcesso = Texto(s, "NumeroProcesso");
  TValores& v = servico.Valores;
  if (v.IssRetido == TnfseSituacaoTributaria::stNenhum) v.IssRetido = p.StrToSituacaoTributaria(ok, Texto(s, "IssRetido"));
  // The withheld ISS is the ISS value, which stays as read; the total without the tourism tax.
  const double iss = v.ValorIss;
  CalcularValoresDerivados(false);
  v.ValorIss = iss;
}

namespace {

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
    .CriarCliente = &CriarClienteSiapNet200,
};

}  // namespace orvo::nfse
