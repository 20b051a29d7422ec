// nfse/providers/giap/nfse_r_giap.cpp — Giap's "notaFiscal" document into the note.
#include "nfse/providers/giap/nfse_r_giap.h"

#include "foundation/util_strings.h"
#include "nfse/provider/nfse_provider_base.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

bool TNFSeR_Giap::LerXml() {
  LerDocumentoProprio(
      {},
      [](const std::string& t) {
        return t.find("notaFiscal") != std::string::npos ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
      },
      [this](TNode raiz) { tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz); });
  return true;
}

bool TNFSeR_Giap::LerXmlRps(TNode ANode) { return LerXmlNfse(ANode); }

bool TNFSeR_Giap::LerXmlNfse(TNode ANode) {
  TNFSe& n = *NFSe;
  n.SituacaoNfse = TStatusNFSe::snNormal;
  ExtrairDadosPrestador(ANode);
  n.InfID.ID = foundation::FiltrarDigitos(n.Numero);
  ExtrairDadosServico(ANode);
  ExtrairDadosTomador(ANode);
  ExtrairDetalheServico(ANode);
  TValores& v = n.Servico.Valores;
  v.ValorIss = v.ValorServicos * v.Aliquota / 100;
  v.BaseCalculo = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
  v.ValorLiquidoNfse = v.BaseCalculo;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  return true;
}

void TNFSeR_Giap::ExtrairDadosPrestador(TNode ANode) {
  TNode no = Filho(ANode, "dadosPrestador");
  if (!no) return;
  TNFSe& n = *NFSe;
  n.DataEmissao = rtl::VarToDateTime(Conteudo(no, "dataEmissao", dfe::TOrvoTipoCampo::tcDatVcto));
  n.Competencia = n.DataEmissao;
  n.Numero = Texto(no, "numeroNota");
  n.IdentificacaoRps.Numero = Texto(no, "numeroRps");
  n.IdentificacaoRps.Serie.clear();
  n.IdentificacaoRps.Tipo = TTipoRPS{};
  n.CodigoVerificacao = Texto(no, "codigoVerificacao");
  n.Link = Texto(no, "link");
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(no, "im");
}

void TNFSeR_Giap::ExtrairDadosServico(TNode ANode) {
  TNode no = Filho(ANode, "dadosServico");
  if (!no) return;
  TEndereco& e = NFSe->Servico.Endereco;
  e.Endereco = Texto(no, "logradouro");
  e.Numero = Texto(no, "numero");
  e.Bairro = Texto(no, "bairro");
  e.Complemento = Texto(no, "complemento");
  e.xMunicipio = Texto(no, "cidade");
  e.UF = Texto(no, "uf");
  e.CEP = Texto(no, "cep");
  e.xPais = Texto(no, "pais");
}

void TNFSeR_Giap::ExtrairDadosTomador(TNode ANode) {
  TNode no = Filho(ANode, "dadosTomador");
  if (!no) return;
  TDadosTomador& t = NFSe->Tomador;
  t.RazaoSocial = Texto(no, "nomeTomador");
  t.IdentificacaoTomador.InscricaoMunicipal.clear();
  t.IdentificacaoTomador.CpfCnpj = Texto(no, "documento");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(no, "ie");
  TEndereco& e = t.Endereco;
  e.TipoLogradouro.clear();
  e.Endereco = Texto(no, "logradouro");
  e.Numero = Texto(no, "numero");
  e.Complemento = Texto(no, "complemento");
  e.TipoBairro.clear();
  e.Bairro = Texto(no, "bairro");
  e.CodigoMunicipio = "0";
  e.xMunicipio = Texto(no, "cidade");
  e.UF = Texto(no, "uf");
  e.CEP = Texto(no, "cep");
  t.Contato.Email = Texto(no, "email");
  t.Contato.Telefone.clear();
}

void TNFSeR_Giap::ExtrairDetalheServico(TNode ANode) {
  TNode no = Filho(ANode, "detalheServico");
  if (!no) return;
  TValores& v = NFSe->Servico.Valores;
  if (Filho(no, "Aliquota")) v.Aliquota = Decimal(no, "Aliquota");
  v.ValorPis = Decimal(no, "pisPasep");
  v.ValorCofins = Decimal(no, "cofins");
  v.ValorInss = Decimal(no, "inss");
  v.ValorIr = Decimal(no, "ir");
  v.ValorCsll = Decimal(no, "csll");
  v.ValorDeducoes = Decimal(no, "deducaoMaterial");
  v.DescontoIncondicionado = Decimal(no, "descontoIncondicional");
  v.IssRetido = LerCodigoDoProvedor(no, "issRetido", &IOrvoNFSeXProvider::StrToSituacaoTributaria);
  v.AliquotaPis = v.AliquotaCofins = v.AliquotaInss = v.AliquotaIr = v.AliquotaCsll = 0;
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  NFSe->OutrasInformacoes = TextoComQuebras(no, "obs");
  ExtrairItem(no);
}

void TNFSeR_Giap::ExtrairItem(TNode ANode) {
  TNode no = Filho(ANode, "item");
  if (!no) return;
  TDadosServico& s = NFSe->Servico;
  s.CodigoCnae = Texto(no, "cnae");
  s.ItemListaServico = Texto(no, "codigo");
  s.xItemListaServico = BuscarDescricaoServico(s.ItemListaServico);
  s.Discriminacao = TextoComQuebras(no, "descricao");
  s.Valores.Aliquota = Decimal(no, "aliquota");
  s.Valores.ValorServicos = Decimal(no, "valor");
}

}  // namespace orvo::nfse
