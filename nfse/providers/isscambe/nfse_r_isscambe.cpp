// nfse/providers/isscambe/nfse_r_isscambe.cpp — ISSCambe's NFS-e mirror into the note.
#include "nfse/providers/isscambe/nfse_r_isscambe.h"

#include <charconv>
#include <functional>

#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "nfse/provider/nfse_provider_base.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

// The address's street, number, complement, district, postal code, municipality and state from the
// fields named with the prefix ("prestador", "tomador").
void LerEnderecoCambe(const std::function<std::string(const std::string&)>& ATexto, const std::string& APrefixo,
                      TEndereco& AEndereco) {
  AEndereco.Endereco = ATexto(APrefixo + "Logradouro");
  AEndereco.Numero = ATexto(APrefixo + "Numero");
  AEndereco.Complemento = ATexto(APrefixo + "Complemento");
  AEndereco.Bairro = ATexto(APrefixo + "Bairro");
  AEndereco.CEP = ATexto(APrefixo + "CEP");
  AEndereco.CodigoMunicipio = ATexto(APrefixo + "Municipio");
  AEndereco.UF = ATexto(APrefixo + "UF");
}

}  // namespace

bool TNFSeR_ISSCambe::LerXml() {
  LerDocumentoProprio(
      {}, [](const std::string& t) { return t.find("DadosNFSe") != std::string::npos ? TtpXML::txmlNFSe : TtpXML::txmlRPS; },
      [this](TNode raiz) { tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz); });
  return true;
}

bool TNFSeR_ISSCambe::LerXmlRps(TNode) { return true; }

bool TNFSeR_ISSCambe::LerXmlNfse(TNode ANode) {
  TNode nfse = Filho(Filho(Filho(Filho(ANode, "ListaDadosNFSeInfo"), "DadosNFSe"), "EspelhoXML"), "NFSe");
  if (!nfse) return true;
  if (TNode no = Filho(nfse, "identificacaoNFSe")) LerIdentificacao(no);
  if (TNode no = Filho(nfse, "substituicaoNFSe")) {
    NFSe->NfseSubstituidora = Texto(no, "NFSeSubstituta");
    NFSe->NfseSubstituida = Texto(no, "NFSeSubstituida");
  }
  if (TNode dados = Filho(nfse, "dadosNFSe")) {
    if (TNode no = Filho(dados, "dadosPrestador")) LerPrestador(no);
    if (TNode no = Filho(dados, "dadosTomador")) LerTomador(no);
  }
  if (TNode no = Filho(nfse, "demaisDados")) LerDemaisDados(no);
  return true;
}

void TNFSeR_ISSCambe::LerIdentificacao(TNode ANode) {
  TNFSe& n = *NFSe;
  n.Numero = Texto(ANode, "numero");
  n.CodigoVerificacao = Texto(ANode, "codigoVerificacao");
  // The reader decoded the link once: an "&amp;" left in it is the link's own text.
  n.Link = Texto(ANode, "linkImpressao");
  n.DataEmissao = DataHora(ANode, "dataEmissao");
  // The year and the two-digit month make the competence ("2024" and "5": May 2024).
  const int mes = Inteiro(ANode, "mesCompetencia");
  const std::string competencia =
      Texto(ANode, "anoCompetencia") + (mes < 10 ? "0" : "") + std::to_string(mes);
  n.Competencia = competencia.empty() ? 0 : foundation::TextoLivreParaData(competencia, "YYYY/MM/DD");
  n.dhRecebimento = rtl::Now();
  n.SituacaoNfse = Texto(ANode, "statusNFSe") == "CANCELADA" ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
}

void TNFSeR_ISSCambe::CompletarMunicipio(TNode ANode, const std::string& ATag, TEndereco& AEndereco) {
  std::string uf, nome;
  LerMunicipioIbge(Inteiro(ANode, ATag), uf, nome);
  AEndereco.xMunicipio = nome;
  if (AEndereco.UF.empty()) AEndereco.UF = uf;
}

void TNFSeR_ISSCambe::LerPrestador(TNode ANode) {
  TDadosPrestador& p = NFSe->Prestador;
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(ANode, "prestadorCMC");
  p.IdentificacaoPrestador.CpfCnpj = Texto(ANode, "prestadorCNPJ");
  p.RazaoSocial = Texto(ANode, "prestadorRazaoSocial");
  p.NomeFantasia = Texto(ANode, "prestadorNomeFantasia");
  LerEnderecoCambe([&](const std::string& nome) { return Texto(ANode, nome); }, "prestador", p.Endereco);
  CompletarMunicipio(ANode, "prestadorMunicipio", p.Endereco);
  p.Contato.Telefone = Texto(ANode, "prestadorTelefone");
  p.Contato.Email = Texto(ANode, "prestadorEmail");
}

void TNFSeR_ISSCambe::LerTomador(TNode ANode) {
  TDadosTomador& t = NFSe->Tomador;
  t.IdentificacaoTomador.Tipo = LerCodigoDoProvedor(ANode, "tipoTomador", &IOrvoNFSeXProvider::StrToTipoPessoa);
  t.IdentificacaoTomador.CpfCnpj = Texto(ANode, "tomadorCPFCNPJ");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(ANode, "tomadorInscricaoEstadual");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(ANode, "tomadorCMC");
  t.RazaoSocial = Texto(ANode, "tomadorRazaoSocial");
  LerEnderecoCambe([&](const std::string& nome) { return Texto(ANode, nome); }, "tomador", t.Endereco);
  t.Endereco.CodigoPais = Inteiro(ANode, "tomadorPais");
  CompletarMunicipio(ANode, "tomadorMunicipio", t.Endereco);
  NFSe->Servico.CodigoMunicipio = t.Endereco.CodigoMunicipio;
  t.Contato.Email = Texto(ANode, "tomadorEmail");
}

void TNFSeR_ISSCambe::LerDemaisDados(TNode ANode) {
  TNFSe& n = *NFSe;
  TValores& v = n.Servico.Valores;
  n.OptanteSimplesNacional = Texto(ANode, "optanteSimplesNacional") == "true" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
  n.IncentivadorCultural = Texto(ANode, "incentivoFiscal") == "true" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
  n.Servico.ItemListaServico = PadronizarItemServico(Texto(ANode, "servicoISS"));
  n.Servico.xItemListaServico = BuscarDescricaoServico(n.Servico.ItemListaServico);
  n.Servico.Discriminacao = TextoComQuebras(ANode, "servicoDiscriminacao");
  n.ValoresNfse.ValorLiquidoNfse = v.ValorServicos = Decimal(ANode, "servicoValor");
  n.ValoresNfse.BaseCalculo = v.BaseCalculo = Decimal(ANode, "valorBaseCalculo");
  // The mirror gives the rate as a fraction ("0.05" is 5%).
  n.ValoresNfse.Aliquota = v.Aliquota = Decimal(ANode, "aliquota") * 100;
  n.ValoresNfse.ValorIss = v.ValorIss = Decimal(ANode, "valorISS");
  v.ValorDeducoes = Decimal(ANode, "valorDeducao");
  v.ValorIr = Decimal(ANode, "valorIR");
  v.ValorPis = Decimal(ANode, "valorPIS");
  v.ValorCofins = Decimal(ANode, "valorCOFINS");
  v.ValorCsll = Decimal(ANode, "valorCSLL");
  v.ValorInss = Decimal(ANode, "valorINSS");
  v.IssRetido = Texto(ANode, "ISSRetido") == "false" ? TnfseSituacaoTributaria::stNormal
                                                      : TnfseSituacaoTributaria::stRetencao;
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorLiquidoNfse = Decimal(ANode, "valorLiquidoNFSe");
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  n.Servico.CodigoMunicipio = Texto(ANode, "municipioPrestacao");
  n.Servico.MunicipioIncidencia = Inteiro(ANode, "municipioIncidencia");
  n.OutrasInformacoes = TextoComQuebras(ANode, "outrasInformacoes");
  n.SituacaoTrib = LerCodigoDoProvedor(ANode, "ISSDevido", &IOrvoNFSeXProvider::StrToSituacaoTrib);
  n.OrgaoGerador.CodigoMunicipio = Texto(ANode, "municipioOrgaoGerador");
  n.OrgaoGerador.Uf = Texto(ANode, "UFOrgaoGerador");
}

}  // namespace orvo::nfse
