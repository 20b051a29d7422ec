// nfse/providers/egoverneiss/nfse_r_egoverneiss.cpp — eGoverneISS's RPS and NFS-e documents into
// the note.
#include "nfse/providers/egoverneiss/nfse_r_egoverneiss.h"

#include <string_view>

#include "nfse/provider/nfse_provider_base.h"

namespace orvo::nfse {

namespace {

// The local name of the text's first element (declarations, comments and doctype skipped).
std::string_view RaizDoTextoEGoverne(std::string_view ATexto) {
  size_t pos = 0;
  while ((pos = ATexto.find('<', pos)) != std::string_view::npos) {
    if (pos + 1 < ATexto.size() && (ATexto[pos + 1] == '?' || ATexto[pos + 1] == '!')) {
      ++pos;
      continue;
    }
    const size_t fim = ATexto.find_first_of(" \t\r\n/>", pos + 1);
    std::string_view nome = ATexto.substr(pos + 1, fim == std::string_view::npos ? std::string_view::npos : fim - pos - 1);
    if (const size_t dois = nome.find(':'); dois != std::string_view::npos) nome.remove_prefix(dois + 1);
    return nome;
  }
  return {};
}

TtpXML TipoDoDocumentoEGoverne(const std::string& ATexto) {
  const std::string_view raiz = RaizDoTextoEGoverne(ATexto);
  return raiz == "NotaFiscal" || raiz == "NotaFiscal_RTC" || raiz == "NotaFiscalLote_RTC_DTO" ? TtpXML::txmlRPS
                                                                                               : TtpXML::txmlNFSe;
}

}  // namespace

bool TNFSeR_eGoverneISS::LerXml() {
  LerDocumentoProprio({}, TipoDoDocumentoEGoverne,
                      [this](TNode raiz) { tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz); });
  return true;
}

bool TNFSeR_eGoverneISS::LerXmlNfse(TNode) {
  LerCampoLink();
  return true;
}

bool TNFSeR_eGoverneISS::LerXmlRps(TNode ANode) {
  TNFSe& n = *NFSe;
  TValores& v = n.Servico.Valores;
  n.Producao = Texto(ANode, "Homologacao") == "true" ? TnfseSimNao::snNao : TnfseSimNao::snSim;
  n.OutrasInformacoes = TextoComQuebras(ANode, "InformacoesAdicionais");
  n.Servico.CodigoTributacaoMunicipio = Texto(ANode, "Atividade");
  v.Aliquota = Decimal(ANode, "Aliquota");
  v.ValorServicos = Decimal(ANode, "Valor");
  v.ValorCsll = Decimal(ANode, "ValorCSLL");
  v.ValorCofins = Decimal(ANode, "ValorCOFINS");
  v.ValorDeducoes = Decimal(ANode, "ValorDeducao");
  v.ValorInss = Decimal(ANode, "ValorINSS");
  v.ValorIr = Decimal(ANode, "ValorIR");
  v.OutrasRetencoes = Decimal(ANode, "ValorOutrosImpostos");
  v.ValorPis = Decimal(ANode, "ValorPisPasep");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  TEndereco& prestador = n.Prestador.Endereco;
  prestador.Endereco = Texto(ANode, "EnderecoPrestacaoServico");
  prestador.CEP = Texto(ANode, "CEPPrestacaoServico");
  prestador.xMunicipio = Texto(ANode, "CidadePrestacaoServico");
  prestador.UF = Texto(ANode, "EstadoPrestacaoServico");
  ExtrairTomador(ANode);
  if (Texto(ANode, "TomadorEstrangeiro") == "false") n.Tomador.Endereco.xPais = "BRASIL";
  return true;
}

void TNFSeR_eGoverneISS::ExtrairTomador(TNode ANode) {
  TNode tomador = Filho(ANode, "Tomador");
  if (!tomador) return;
  TDadosTomador& t = NFSe->Tomador;
  t.RazaoSocial = Texto(tomador, "Nome");
  t.IdentificacaoTomador.CpfCnpj = Texto(tomador, "CNPJ");
  if (t.IdentificacaoTomador.CpfCnpj.empty()) t.IdentificacaoTomador.CpfCnpj = Texto(tomador, "CPF");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(tomador, "InscricaoMunicipal");
  t.Contato.Email = Texto(tomador, "Email");
  t.Contato.Telefone = Texto(tomador, "DDD") + Texto(tomador, "Telefone");
  ExtrairEndereco(tomador);
}

void TNFSeR_eGoverneISS::ExtrairEndereco(TNode ANode) {
  TNode endereco = Filho(ANode, "Endereco");
  if (!endereco) return;
  TEndereco& e = NFSe->Tomador.Endereco;
  e.Bairro = Texto(endereco, "Bairro");
  e.CEP = Texto(endereco, "CEP");
  e.xMunicipio = Texto(endereco, "Cidade");
  e.Complemento = Texto(endereco, "Complemento");
  e.UF = Texto(endereco, "Estado");
  e.Endereco = Texto(endereco, "Logradouro");
  e.Numero = Texto(endereco, "Numero");
  e.xPais = Texto(endereco, "Pais");
  e.TipoLogradouro = Texto(endereco, "TipoLogradouro");
}

}  // namespace orvo::nfse
