// The SMARAPD readers: a flat RPS of lower-case tags with "servico" and "fatura" lists, and a
// flat NFS-e of capitalised tags with "ITENS", whose provider comes as four printed letterhead
// lines taken apart here. Totals are worked out from the items.
#include <algorithm>
#include <string>
#include <string_view>

#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// Typed reads of the current group.
struct TCamposSmarapd {
  dfe::TLeitor& l;
  std::string Str(const char* tag) const { return rtl::VarToStr(l.rCampo(tcStr, tag)); }
  Currency De(const char* tag) const { return leitura::DecimalDaLeitura(l, tcDe2, tag); }
  double Dbl(dfe::TOrvoTipoCampo tipo, const char* tag) const { return leitura::DecimalDaLeitura(l, tipo, tag); }
  TDateTime Data(dfe::TOrvoTipoCampo tipo, const char* tag) const { return leitura::DataDaLeitura(l, tipo, tag); }
  bool Grupo(const char* tag, int item = 1) const { return !l.rExtrai(1, tag, "", item).empty(); }
};

// The piece of `texto` from position `inicio` (1-based; below 1 counts as 1) with at most
// `tamanho` characters (0 or less: nothing), trimmed.
std::string SmarapdPedaco(const std::string& texto, long inicio, long tamanho) {
  if (tamanho <= 0) return {};
  const size_t de = static_cast<size_t>(std::max(1L, inicio) - 1);
  if (de >= texto.size()) return {};
  return rtl::Trim(texto.substr(de, static_cast<size_t>(tamanho)));
}

// 1-based position of `marca` in `texto`, 0 when absent.
long SmarapdPosicao(const std::string& texto, std::string_view marca) {
  const size_t p = texto.find(marca);
  return p == std::string::npos ? 0 : static_cast<long>(p) + 1;
}

// A decimal whole number; anything else raises the conversion error naming the tag.
int32_t SmarapdInteiro(const char* tag, const std::string& texto) {
  const bool numero = !texto.empty() && texto.size() <= 9 && texto.find_first_not_of("0123456789") == std::string::npos;
  if (!numero) {
    throw rtl::EConvertError(std::string("Tag <") + tag + "> com conteúdo inválido: '" + texto +
                             "' não é um número inteiro");
  }
  return static_cast<int32_t>(std::stol(texto));
}

// Net value and base from the services total.
void SmarapdTotais(TValores& v) {
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
  v.BaseCalculo = v.ValorLiquidoNfse;
}

}  // namespace

bool TNFSeR::LerRpsLayoutSMARAPD() {
  dfe::TLeitor& l = Leitor;
  const TCamposSmarapd c{l};
  TValores& v = NFSe.Servico.Valores;
  l.Grupo = l.Arquivo;
  VersaoXML = "1";

  // The series and the RPS number are whole numbers in the city's schema: digits only.
  NFSe.IdentificacaoRps.Serie = leitura::NumeroDaLeitura(l, "codseriedocumento");
  NFSe.IdentificacaoRps.Numero = leitura::NumeroDaLeitura(l, "numerort");
  NFSe.DataEmissaoRps = c.Data(tcDatVcto, "dataemissaort");
  NFSe.NaturezaOperacao = leitura::CodigoDaLeitura(c.l, "codnaturezaoperacao", TextoParaNaturezaOperacaoNFSe);
  NFSe.DataEmissao = c.Data(tcDatVcto, "dataemissao");
  NFSe.Competencia = c.Str("fatorgerador");
  NFSe.OutrasInformacoes = c.Str("observacao");
  NFSe.Status = srNormal;
  NFSe.Cancelada = snNao;
  NFSe.IdentificacaoRps.Tipo = trRPS;
  // The layout carries no note number: the RPS number identifies it.
  NFSe.InfID.ID = foundation::FiltrarDigitos(NFSe.IdentificacaoRps.Numero);

  NFSe.Transportadora.xNomeTrans = c.Str("razaotransportadora");
  NFSe.Transportadora.xCpfCnpjTrans = c.Str("cpfcnpjtransportadora");
  NFSe.Transportadora.xEndTrans = c.Str("enderecotransportadora");
  NFSe.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = c.Str("inscricaomunicipalemissor");
  NFSe.Prestador.InscricaoMunicipal = c.Str("inscricaomunicipalemissor");
  TDadosTomador& t = NFSe.Tomador;
  t.IdentificacaoTomador.InscricaoMunicipal = c.Str("inscricaomunicipaltomador");
  t.IdentificacaoTomador.InscricaoEstadual = c.Str("inscricaoestadualtomador");
  t.IdentificacaoTomador.CpfCnpj = c.Str("cpfcnpjtomador");
  t.RazaoSocial = c.Str("razaotomador");
  t.Endereco.TipoLogradouro.clear();
  t.Endereco.Endereco = c.Str("enderecotomador");
  t.Endereco.Numero = c.Str("numeroendereco");
  t.Endereco.Complemento.clear();
  t.Endereco.TipoBairro.clear();
  t.Endereco.Bairro = c.Str("bairrotomador");
  t.Endereco.CodigoMunicipio = c.Str("cidadetomador");
  t.Endereco.xMunicipio = c.Str("cidadetomador");
  t.Endereco.UF = c.Str("estadotomador");
  t.Endereco.CEP = c.Str("ceptomador");
  t.Contato.Email = c.Str("emailtomador");
  t.Contato.Telefone = c.Str("fonetomador");

  v.ValorPis = c.De("pis");
  v.ValorCofins = c.De("cofins");
  v.ValorInss = c.De("inss");
  v.ValorIr = c.De("irrf");
  v.ValorCsll = c.De("csll");
  v.JustificativaDeducao = c.Str("descdeducoesconstrucao");
  v.ValorDeducoes = c.De("totaldeducoesconstrucao");
  v.AliquotaPis = 0;
  v.AliquotaCofins = 0;
  v.AliquotaInss = 0;
  v.AliquotaIr = 0;
  v.AliquotaCsll = 0;
  NFSe.Servico.Discriminacao.clear();

  // The ISS of the services read here: each item's total at its own rate.
  double iss = 0;
  if (c.Grupo("servico")) {
    for (int i = 1; c.Grupo("servico", i); ++i) {
      // Each service replaces the note's deduction fields: the last one decides.
      v.JustificativaDeducao = c.Str("descdeducoesconstrucao");
      v.ValorDeducoes = c.De("totaldeducoesconstrucao");
      v.IssRetido = c.Str("impostoretido") == "true" ? stRetencao : stNormal;
      TItemServicoCollectionItem& item = *NFSe.Servico.ItemServico.New();
      if (NFSe.Servico.Discriminacao.empty()) NFSe.Servico.Discriminacao = c.Str("descricao");
      item.Descricao = c.Str("descricao");
      item.Quantidade = c.De("quantidade");
      item.CodLCServ = c.Str("codatividade");
      item.ValorUnitario = c.De("valorunitario");
      item.ValorTotal = c.Dbl(tcDe2, "valorunitario") * c.Dbl(tcDe2, "quantidade");
      item.Tributavel = snSim;
      item.Aliquota = c.Dbl(tcDe2, "aliquota");
      v.ValorServicos += item.ValorTotal;
      iss += item.ValorTotal.ToDouble() * item.Aliquota / 100;
    }
  }
  v.ValorIss = iss;

  if (c.Grupo("fatura")) {
    for (int i = 1; c.Grupo("fatura", i); ++i) {
      TParcelasCollectionItem& parcela = *NFSe.CondicaoPagamento.Parcelas.New();
      parcela.Parcela = SmarapdInteiro("numfatura", c.Str("numfatura"));
      parcela.DataVencimento = c.Data(tcDatVcto, "vencimentofatura");
      parcela.Valor = c.De("valorfatura");
    }
  }

  SmarapdTotais(v);
  return true;
}

bool TNFSeR::LerNfseLayoutSMARAPD() {
  dfe::TLeitor& l = Leitor;
  const TCamposSmarapd c{l};
  TValores& v = NFSe.Servico.Valores;
  l.Grupo = l.Arquivo;
  VersaoXML = "1";

  NFSe.Numero = c.Str("NumeroNota");
  NFSe.CodigoVerificacao = c.Str("ChaveValidacao");
  NFSe.Protocolo = c.Str("ChaveValidacao");
  const TDateTime emissao = c.Data(tcDatHor, "DataEmissao");
  NFSe.DataEmissaoRps = emissao;
  NFSe.DataEmissao = emissao;
  NFSe.dhRecebimento = emissao;
  NFSe.Competencia = c.Str("DataEmissao");
  NFSe.NaturezaOperacao = leitura::CodigoDaLeitura(c.l, "NaturezaOperacao", TextoParaNaturezaOperacaoNFSe);
  NFSe.OutrasInformacoes = c.Str("Observacao");
  if (c.Str("SituacaoNf") == "Cancelada") {
    NFSe.Status = srCancelado;
    NFSe.Cancelada = snSim;
    NFSe.NfseCancelamento.DataHora = c.Data(tcDatHor, "DataEmissao");
  } else {
    NFSe.Status = srNormal;
    NFSe.Cancelada = snNao;
  }
  NFSe.IdentificacaoRps.Numero = c.Str("NumeroRps");
  NFSe.IdentificacaoRps.Tipo = trRPS;
  NFSe.InfID.ID = foundation::FiltrarDigitos(NFSe.Numero);

  // The provider from the four printed letterhead lines.
  TDadosPrestador& p = NFSe.PrestadorServico;
  p.RazaoSocial = rtl::Trim(c.Str("TimbreContribuinteLinha1"));
  const std::string linha2 = rtl::Trim(c.Str("TimbreContribuinteLinha2"));
  const long n2 = static_cast<long>(linha2.size());
  const long virgula = SmarapdPosicao(linha2, ",");
  const long hifen = SmarapdPosicao(linha2, "-");
  p.Endereco.Endereco = SmarapdPedaco(linha2, 1, virgula - 1);
  p.Endereco.Numero = SmarapdPedaco(linha2, virgula + 1, hifen - virgula - 1);
  p.Endereco.Bairro = SmarapdPedaco(linha2, hifen + 1, n2 - 1);
  p.Endereco.Complemento.clear();
  std::string linha3 = rtl::Trim(c.Str("TimbreContribuinteLinha3"));
  linha3 = SmarapdPedaco(linha3, SmarapdPosicao(linha3, "-") + 1, static_cast<long>(linha3.size()) - 1);
  const long hifen3 = SmarapdPosicao(linha3, "-");
  p.Endereco.xMunicipio = SmarapdPedaco(linha3, 1, hifen3 - 1);
  p.Endereco.UF = SmarapdPedaco(linha3, hifen3 + 1, static_cast<long>(linha3.size()) - 1);
  const std::string linha4 = rtl::Trim(c.Str("TimbreContribuinteLinha4"));
  const long cnpj = SmarapdPosicao(linha4, "CPF/CNPJ:");
  p.IdentificacaoPrestador.InscricaoMunicipal = SmarapdPedaco(linha4, 23, cnpj - 24);
  p.IdentificacaoPrestador.Cnpj = SmarapdPedaco(linha4, cnpj + 10, static_cast<long>(linha4.size()) - 1);
  p.Contato.Telefone.clear();

  TDadosTomador& t = NFSe.Tomador;
  t.IdentificacaoTomador.InscricaoMunicipal = c.Str("ClienteInscricaoMunicipal");
  t.IdentificacaoTomador.CpfCnpj = c.Str("ClienteCNPJCPF");
  t.RazaoSocial = c.Str("ClienteNomeRazaoSocial");
  t.Endereco.TipoLogradouro.clear();
  t.Endereco.Endereco = c.Str("ClienteEndereco");
  t.Endereco.Numero = c.Str("ClienteNumeroLogradouro");
  t.Endereco.Complemento.clear();
  t.Endereco.TipoBairro.clear();
  t.Endereco.Bairro = c.Str("ClienteBairro");
  t.Endereco.CodigoMunicipio = "0";
  t.Endereco.xMunicipio = c.Str("ClienteCidade");
  t.Endereco.UF = c.Str("ClienteUF");
  t.Endereco.CEP = c.Str("ClienteCEP");
  t.Contato.Email = c.Str("ClienteEmail");
  t.Contato.Telefone = c.Str("ClienteFone") + c.Str("TelefoneTomador");

  NFSe.Servico.CodigoCnae = c.Str("CodigoAtividade");
  NFSe.Servico.CodigoMunicipio.clear();
  v.Aliquota = c.Dbl(tcDe3, "Aliquota");
  if (c.Str("ImpostoRetido") == "true") {
    v.IssRetido = stRetencao;
    v.ValorIssRetido = c.De("ISSQNCliente");
  } else {
    v.IssRetido = stNormal;
  }
  v.ValorPis = c.De("Pis");
  v.ValorCofins = c.De("Cofins");
  v.ValorInss = c.De("Inss");
  v.ValorIr = c.De("Irrf");
  v.ValorCsll = c.De("Csll");
  v.AliquotaPis = 0;
  v.AliquotaCofins = 0;
  v.AliquotaInss = 0;
  v.AliquotaIr = 0;
  v.AliquotaCsll = 0;
  NFSe.Servico.Discriminacao.clear();
  NFSe.Servico.CodigoTributacaoMunicipio = c.Str("CodigoAtividade");
  NFSe.MotivoCancelamento.clear();
  NFSe.IntermediarioServico.CpfCnpj.clear();

  if (c.Grupo("ITENS")) {
    for (int i = 1; c.Grupo("ITENS", i); ++i) {
      TItemServicoCollectionItem& item = *NFSe.Servico.ItemServico.New();
      if (NFSe.Servico.Discriminacao.empty()) NFSe.Servico.Discriminacao = c.Str("Servico");
      item.Descricao = c.Str("Servico");
      item.Quantidade = c.De("Quantidade");
      item.ValorUnitario = c.De("ValorUnitario");
      item.ValorTotal = c.De("ValorTotal");
      item.Tributavel = snSim;
      item.Aliquota = c.Dbl(tcDe2, "Aliquota");
      v.ValorServicos += item.ValorTotal;
    }
  }

  v.ValorIss = v.ValorServicos.ToDouble() * v.Aliquota / 100;
  SmarapdTotais(v);
  return true;
}

}  // namespace orvo::nfse_legacy
