// The AssessorPublico reader: one "NOTA" with upper-case names (identification, values,
// provider, taker) and its "SERVICO" list. It reaches the RPS path through its "RPS" element.
#include <string>

#include "foundation/util_datetime.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// Typed reads of the current group; texts trimmed, as the joins take them.
struct TCamposAssessor {
  dfe::TLeitor& l;
  std::string Str(const char* tag) const { return rtl::Trim(rtl::VarToStr(l.rCampo(tcStr, tag))); }
  Currency De(dfe::TOrvoTipoCampo tipo, const char* tag) const { return rtl::VarToDouble(l.rCampo(tipo, tag)); }
};

// The RPS the layout sends (this component's writer writes it): its own names, the withheld ISS
// in "RETENCAO", the other withholdings in "IMPOSTO", each service's unit value in "VALORUNIT".
void LerRpsEnviadoAssessor(TNFSe& NFSe, const TCamposAssessor& c) {
  TValores& v = NFSe.Servico.Valores;
  dfe::TLeitor& l = c.l;
  NFSe.NumeroLote = c.Str("LOTE");
  NFSe.IdentificacaoRps.Numero = c.Str("SEQUENCIA");
  NFSe.DataEmissao = foundation::TextoParaDataHoraOuPadrao(c.Str("DATAEMISSAO") + " " + c.Str("HORAEMISSAO"),
                                                            "DD/MM/YYYY hh:nn:ss", 0);
  NFSe.DataEmissaoRps = NFSe.DataEmissao;
  if (c.Str("LOCAL") == "F") {
    NFSe.Servico.UFPrestacao = c.Str("UFFORA");
    NFSe.Servico.MunicipioIncidencia = static_cast<int32_t>(rtl::VarToDouble(l.rCampo(tcInt, "MUNICIPIOFORA")));
  }
  NFSe.Situacao = c.Str("SITUACAO");
  v.IssRetido = c.Str("RETIDO") == "S" ? stRetencao : stNormal;
  NFSe.Servico.ItemListaServico = c.Str("ATIVIDADE");
  v.Aliquota = rtl::VarToDouble(l.rCampo(tcDe4, "ALIQUOTAAPLICADA"));
  v.ValorDeducoes = c.De(tcDe2, "DEDUCAO");
  v.valorOutrasRetencoes = c.De(tcDe2, "IMPOSTO");
  v.ValorIssRetido = c.De(tcDe2, "RETENCAO");
  NFSe.Servico.Discriminacao = c.Str("OBSERVACAO");
  TDadosTomador& t = NFSe.Tomador;
  t.IdentificacaoTomador.CpfCnpj = c.Str("CPFCNPJ");
  t.IdentificacaoTomador.InscricaoEstadual = c.Str("RGIE");
  t.RazaoSocial = c.Str("NOMERAZAO");
  t.Endereco.CodigoMunicipio = c.Str("MUNICIPIO");
  t.Endereco.Bairro = c.Str("BAIRRO");
  t.Endereco.CEP = c.Str("CEP");
  t.Endereco.Endereco = c.Str("LOGRADOURO");
  t.Endereco.Complemento = c.Str("COMPLEMENTO");
  t.Endereco.Numero = c.Str("NUMERO");
  t.Contato.Email = c.Str("EMAIL");
  v.ValorPis = c.De(tcDe2, "PIS");
  v.ValorCofins = c.De(tcDe2, "COFINS");
  v.ValorInss = c.De(tcDe2, "INSS");
  v.ValorIr = c.De(tcDe2, "IR");
  v.ValorCsll = c.De(tcDe2, "CSLL");
  if (!l.rExtrai(1, "SERVICOS").empty()) {
    for (int i = 1; !l.rExtrai(1, "SERVICO", "", i).empty(); ++i) {
      TItemServicoCollectionItem& item = *NFSe.Servico.ItemServico.New();
      item.Descricao = c.Str("DESCRICAO");
      item.ValorUnitario = c.De(tcDe2, "VALORUNIT");
      item.Quantidade = c.De(tcDe4, "QUANTIDADE");
      item.ValorTotal = item.ValorUnitario.ToDouble() * item.Quantidade.ToDouble();
      item.DescontoIncondicionado = c.De(tcDe2, "DESCONTO");
      item.Tributavel = snSim;
      v.ValorServicos += item.ValorTotal;
    }
  }
}

}  // namespace

bool TNFSeR::LerRpsLayoutAssessorPublico() {
  dfe::TLeitor& l = Leitor;
  const TCamposAssessor c{l};
  TValores& v = NFSe.Servico.Valores;

  // Without a "NOTA" there is nothing to read from: every field below is written empty or 0.
  l.Grupo = l.rExtrai(1, "NOTA");
  // The city's note carries its verification code ("RPS") and the provider's prefixed elements; a
  // "NOTA" without them is the RPS sent.
  if (l.Grupo.find("<RPS>") == std::string::npos && l.Grupo.find("<PRESTCPFCNPJ>") == std::string::npos &&
      !l.Grupo.empty()) {
    LerRpsEnviadoAssessor(NFSe, c);
    return true;
  }

  NFSe.Link = c.Str("LINK");
  NFSe.NumeroLote = c.Str("LOTE");
  NFSe.Numero = c.Str("COD");
  NFSe.IdentificacaoRps.Numero = c.Str("RPS");
  NFSe.IdentificacaoRps.Serie = c.Str("SEQUENCIA");
  NFSe.Competencia = c.Str("MESCOMP") + "/" + c.Str("ANOCOMP");
  NFSe.CodigoVerificacao = c.Str("RPS");
  NFSe.DataEmissao = foundation::TextoParaDataHora(c.Str("DATA") + c.Str("HORA"), "DD/MM/YYYY hh:nn:ss");
  NFSe.Servico.Discriminacao = c.Str("OBSSERVICO");
  // "S" is what this layout writes for an ISS withheld by the taker, "N" for one that is not.
  const std::string retido = c.Str("RETIDO");
  if (retido == "N") v.IssRetido = stNormal;
  if (retido == "S") v.IssRetido = stRetencao;
  NFSe.Servico.ItemListaServico = c.Str("ATIVCOD");
  NFSe.Servico.xItemListaServico = c.Str("ATIVDESC");
  v.BaseCalculo = c.De(tcDe2, "BASECALC");
  v.ValorServicos = c.De(tcDe2, "VALORTOTALSERVICOS");
  v.ValorIss = c.De(tcDe2, "IMPOSTO");
  v.ValorDeducoes = c.De(tcDe2, "DEDUCAO");
  // The city's withheld ISS, which its "RETENCAO" also counts among the withholdings.
  v.valorOutrasRetencoes = c.De(tcDe2, "RETENCAO");
  v.ValorIssRetido = v.valorOutrasRetencoes;
  v.ValorPis = c.De(tcDe2, "PIS");
  v.ValorCofins = c.De(tcDe2, "COFINS");
  v.ValorInss = c.De(tcDe2, "INSS");
  v.ValorIr = c.De(tcDe2, "IR");
  v.ValorCsll = c.De(tcDe2, "CSLL");
  for (const char* tributo : {"ICMS", "IOF", "CIDE", "OUTROSTRIBUTOS", "OUTRASRETENCOES", "IPI"}) {
    v.OutrasRetencoes += c.De(tcDe2, tributo);
  }
  v.Aliquota = rtl::VarToDouble(l.rCampo(tcDe4, "ALIQUOTA"));
  NFSe.Servico.CodigoMunicipio = c.Str("TOMMUNICIPIOCOD");
  NFSe.Servico.MunicipioIncidencia = static_cast<int32_t>(rtl::VarToDouble(l.rCampo(tcInt, "TOMMUNICIPIOCOD")));

  NFSe.Prestador.InscricaoMunicipal = c.Str("PRESTCODMOBILIARIO");
  NFSe.Prestador.Cnpj = c.Str("PRESTCPFCNPJ");
  TDadosPrestador& p = NFSe.PrestadorServico;
  p.IdentificacaoPrestador.InscricaoMunicipal = NFSe.Prestador.InscricaoMunicipal;
  p.IdentificacaoPrestador.Cnpj = NFSe.Prestador.Cnpj;
  p.RazaoSocial = c.Str("PRESTNOMERAZAO");
  p.NomeFantasia = p.RazaoSocial;
  p.Endereco.Endereco = c.Str("PRESTPREFIXODESC") + " " + c.Str("PRESTLOGDESC") + ", " + c.Str("PRESTNUMERO");
  p.Endereco.Bairro = c.Str("PRESTBAIRRODESC");
  p.Endereco.CodigoMunicipio = c.Str("PRESTMUNICIPIOCOD");
  p.Endereco.xMunicipio = c.Str("PRESTMUNICIPIODESC");
  p.Endereco.UF = c.Str("PRESTMUNICIPIOUF");
  p.Endereco.CEP = c.Str("PRESTCEP");
  NFSe.OptanteSimplesNacional = c.Str("PRESTSUPERSIMP") == "S" ? snSim : snNao;

  TDadosTomador& t = NFSe.Tomador;
  t.IdentificacaoTomador.CpfCnpj = c.Str("TOMCPFCNPJ");
  t.IdentificacaoTomador.InscricaoMunicipal = c.Str("TOMINSCRICAOMUN");
  t.RazaoSocial = c.Str("TOMNOMERAZAO");
  t.Endereco.Endereco = c.Str("TOMLOGDESC");
  t.Endereco.Numero = c.Str("TOMNUMERO");
  t.Endereco.Complemento.clear();
  t.Endereco.Bairro = c.Str("TOMBAIRRODESC");
  t.Endereco.CodigoMunicipio = c.Str("TOMMUNICIPIOCOD");
  t.Endereco.UF = c.Str("TOMMUNICIPIOUF");
  t.Endereco.CEP = c.Str("TOMCEP");
  t.Contato.Telefone.clear();
  t.Contato.Email.clear();

  // The services, counted over the whole text.
  if (!l.rExtrai(1, "SERVICOS").empty()) {
    for (int i = 1; !l.rExtrai(1, "SERVICO", "", i).empty(); ++i) {
      TItemServicoCollectionItem& item = *NFSe.Servico.ItemServico.New();
      item.Codigo = c.Str("CODIGO");
      item.Descricao = c.Str("DESCRICAO");
      item.Quantidade = c.De(tcDe2, "QUANTIDADE");
      item.ValorUnitario = c.De(tcDe2, "VALOR");
      item.ValorTotal = item.ValorUnitario.ToDouble() * item.Quantidade.ToDouble();
      item.DescontoIncondicionado = c.De(tcDe2, "DESCONTO");
      item.Tributavel = snSim;
    }
  }

  v.ValorLiquidoNfse =
      v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
  return true;
}

}  // namespace orvo::nfse_legacy
