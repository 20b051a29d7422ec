// The Infisc NFS-e readers: a note "NFS-e" / "infNFSe" with short tags in the manner of the NF-e
// ("Id", "emit" or "prest", "TomS", "det"/"serv", "total"), read as layout version 1.0 or 1.1
// according to the provider alone. Date and time of issue come in two tags and are joined.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/tabela_codigos.h"
#include "dfe/tabela_codigos_compacta.h"
#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/municipios/municipios_nfse.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// "anulada": "S" is an annulled note; any other text, or none, a note in force. Compared
// without regard to case.
inline constexpr auto kInfiscAnulada =
    dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseStatusRPS>("TnfseStatusRPS", {{srNormal, "N"}, {srCancelado, "S"}}); });

// "regimeTrib" of version 1.1, compared as written; other texts leave the regime as it was. The
// layout has three regimes: the Simples Nacional ("1"), micro and small companies ("2") and the
// normal regime of real or presumed profit ("3"). The normal regime is no special regime and
// names neither profit, so "3" is read as none: a company the form sent with no special regime
// is not printed as one of real profit. "1" and "3" also say whether the company opts for the
// Simples Nacional; "2" does not.
struct TInfiscRegime {
  std::string_view codigo;
  TnfseRegimeEspecialTributacao regime;
  bool diz_optante;
  TnfseSimNao optante;
};
inline constexpr TInfiscRegime kInfiscRegimes[] = {{"1", retSimplesNacional, true, snSim},
                                                   {"2", retMicroempresarioEmpresaPP, false, snNao},
                                                   {"3", retNenhum, true, snNao}};

// Typed reads of the current group.
struct TCamposInfisc {
  dfe::TLeitor& l;
  std::string Str(const char* tag) const { return rtl::VarToStr(l.rCampo(tcStr, tag)); }
  Currency De(dfe::TOrvoTipoCampo tipo, const char* tag) const { return leitura::DecimalDaLeitura(l, tipo, tag); }
  double Dbl(const char* tag) const { return leitura::DecimalDaLeitura(l, tcDe2, tag); }
  bool Grupo(const char* tag, int n, int item = 1) const { return !l.rExtrai(n, tag, "", item).empty(); }
};

bool InfiscTemSoDigitos(std::string_view t) {
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.remove_prefix(1);
  return !t.empty() && t.size() <= 9 && t.find_first_not_of("0123456789") == std::string_view::npos;
}

// A decimal whole number; a text that is not one raises the conversion error naming the tag.
int32_t InfiscInteiro(const char* tag, const std::string& texto) {
  if (!InfiscTemSoDigitos(texto)) {
    throw rtl::EConvertError(std::string("Tag <") + tag + "> com conteúdo inválido: '" + texto +
                             "' não é um número inteiro");
  }
  return static_cast<int32_t>(std::stol(texto));
}

// An optional code of the layout (its tag's text, read here or before, as a municipality code):
// 0 when the note gives none; a present text that is not a whole number raises as above, never a
// 0 in its place.
int32_t InfiscInteiroOpcional(const char* tag, const std::string& texto) {
  return texto.empty() ? 0 : InfiscInteiro(tag, texto);
}
int32_t InfiscInteiroOpcional(const TCamposInfisc& c, const char* tag) { return InfiscInteiroOpcional(tag, c.Str(tag)); }

// "natOp" is the layout's description of the operation (free text in its schema). A nature code
// (what the writer puts there) or one of the table's descriptions, with or without its "N - ",
// gives that nature; any other description names none, and the note keeps its own.
TnfseNaturezaOperacao NaturezaInfisc(const std::string& ATexto, TnfseNaturezaOperacao AAtual) {
  const std::string texto = rtl::Trim(ATexto);
  if (texto.empty()) return AAtual;
  bool ok = false;
  const TnfseNaturezaOperacao valor = TextoParaNaturezaOperacaoNFSe(ok, texto);
  if (ok) return valor;
  for (const auto& linha : kNaturezaOperacaoNFSe.Linhas()) {
    const std::string_view descricao = linha.descricao;
    if (descricao.empty()) continue;
    const size_t traco = descricao.find(" - ");
    if (rtl::SameText(texto, descricao) ||
        (traco != std::string_view::npos && rtl::SameText(texto, descricao.substr(traco + 3))))
      return linha.valor;
  }
  return AAtual;
}

// "dEmi" year-month-day and "hEmi" hour:minute joined; seconds written are ignored. A missing
// or malformed part, or a date or time that does not exist, raises rtl::EConvertError.
TDateTime InfiscDataHora(const std::string& dia, const std::string& hora) {
  const auto parte = [](const char* tag, const std::string& t, size_t de, size_t n) {
    return InfiscInteiro(tag, de < t.size() ? t.substr(de, n) : std::string());
  };
  const int32_t ano = parte("dEmi", dia, 0, 4);
  const int32_t mes = parte("dEmi", dia, 5, 2);
  const int32_t d = parte("dEmi", dia, 8, 2);
  const int32_t h = parte("hEmi", hora, 0, 2);
  const int32_t m = parte("hEmi", hora, 3, 2);
  if (ano < 0 || mes < 0 || d < 0 || h < 0 || m < 0) {
    throw rtl::EConvertError("'" + dia + " " + hora + "' não é uma data e hora válida");
  }
  return rtl::EncodeDateTime(static_cast<uint16_t>(ano), static_cast<uint16_t>(mes), static_cast<uint16_t>(d),
                             static_cast<uint16_t>(h), static_cast<uint16_t>(m), 0, 0);
}

// A field of the current group outside its inner group `grupo` (the address), empty when the
// field stands only inside it.
std::string InfiscForaDoGrupo(const TCamposInfisc& c, const char* tag, const char* grupo) {
  std::string texto(c.l.Grupo);
  const std::string abre = std::string("<") + grupo + ">";
  const std::string fecha = std::string("</") + grupo + ">";
  const size_t ini = texto.find(abre);
  const size_t fim = ini == std::string::npos ? std::string::npos : texto.find(fecha, ini);
  if (fim != std::string::npos) texto.erase(ini, fim + fecha.size() - ini);
  dfe::TLeitor parte;
  parte.Grupo = texto;
  return rtl::VarToStr(parte.rCampo(tcStr, tag));
}

// The address group of a party; the contact is in it only in version 1.0.
void InfiscEndereco(const TCamposInfisc& c, TEndereco& e, TContato& contato, bool v11) {
  e.Endereco = c.Str("xLgr");
  e.Numero = c.Str("nro");
  e.Complemento = c.Str("xCpl");
  e.Bairro = c.Str("xBairro");
  e.CodigoMunicipio = c.Str("cMun");
  e.xMunicipio = CodigoIBGEParaCidadeNFSe(InfiscInteiroOpcional("cMun", e.CodigoMunicipio));
  e.UF = c.Str("UF");
  e.CEP = c.Str("CEP");
  if (v11) {
    e.CodigoPais = leitura::InteiroDaLeitura(c.l, "cPais");
    e.xPais = c.Str("xPais");
  } else {
    contato.Telefone = c.Str("fone");
    // The published layout puts the e-mail beside the address, where the party's group has
    // already been read for it; one inside the address still takes its place.
    const std::string email = c.Str("xEmail");
    if (!email.empty()) contato.Email = email;
  }
}

// One "serv" into a new item; the code goes to Codigo in 1.0 and to CodServ in 1.1.
TItemServicoCollectionItem& InfiscItem(const TCamposInfisc& c, TNFSe& nota, bool v11) {
  TItemServicoCollectionItem& item = *nota.Servico.ItemServico.New();
  const std::string codigo = c.Str("cServ");
  if (v11) {
    item.CodServ = codigo;
    item.CodLCServ = c.Str("cLCServ");
  } else {
    item.Codigo = codigo;
  }
  item.Descricao = c.Str("xServ");
  item.Discriminacao = codigo + " - " + item.Descricao;
  item.Quantidade = c.De(tcDe4, "qTrib");
  item.ValorUnitario = c.De(tcDe3, "vUnit");
  if (v11) item.ValorTotal = c.De(tcDe3, "vServ");
  item.ValorServicos = c.De(tcDe2, "vServ");
  item.DescontoIncondicionado = c.De(tcDe2, "vDesc");
  item.BaseCalculo = c.De(tcDe2, "vBCISS");
  item.Aliquota = c.Dbl("pISS");
  item.ValorIss = c.De(tcDe2, "vISS");
  if (v11) {
    item.ValorIr = c.De(tcDe2, "vRetIR");
    item.ValorPis = c.De(tcDe2, "vRetPISPASEP");
    item.ValorCofins = c.De(tcDe2, "vRetCOFINS");
    item.ValorCsll = c.De(tcDe2, "vRetCSLL");
  } else {
    item.ValorIr = c.De(tcDe2, "vRetIRF");
    item.ValorPis = c.De(tcDe2, "vRetLei10833-PIS-PASEP");
    item.ValorCofins = c.De(tcDe2, "vRetLei10833-COFINS");
    item.ValorCsll = c.De(tcDe2, "vRetLei10833-CSLL");
  }
  item.ValorInss = c.De(tcDe2, "vRetINSS");
  return item;
}

// What the note's service block shows and the layout carries only in its items: the description
// of the service (the items' descriptions, one per line) and the ISS rate (the items' one rate; the
// total ISS over its base where the taxed items differ).
void InfiscCompletarServico(TNFSe& nota) {
  TDadosServico& s = nota.Servico;
  std::string descricao;
  double aliquota = -1;
  bool varias = false;
  for (int i = 0; i < s.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem& item = *s.ItemServico.GetItem(i);
    if (!item.Descricao.empty()) descricao += (descricao.empty() ? "" : ";") + item.Descricao;
    if (item.ValorIss <= Currency(0)) continue;
    if (aliquota < 0) aliquota = item.Aliquota;
    varias = varias || item.Aliquota != aliquota;
  }
  if (s.Discriminacao.empty()) s.Discriminacao = descricao;
  TValores& v = s.Valores;
  if (v.Aliquota != 0 || aliquota < 0) return;
  if (!varias) {
    v.Aliquota = aliquota;
  } else if (v.BaseCalculo > Currency(0)) {
    v.Aliquota = std::round(v.ValorIss.ToDouble() / v.BaseCalculo.ToDouble() * 10000) / 100;
  }
}

}  // namespace

bool TNFSeR::LerNfseLayoutInfisc() {
  Leitor.Grupo = Leitor.Arquivo;
  if (Leitor.Arquivo.find("<NFS-e>") == std::string::npos && Leitor.Arquivo.find("<infNFSe ") == std::string::npos) {
    return false;
  }
  // The provider alone decides the version; nothing in the text selects it.
  return VersaoNFSe == ve110 ? LerNfseLayoutInfiscv11() : LerNfseLayoutInfiscv10();
}

bool TNFSeR::LerNfseLayoutInfiscv10() {
  const TCamposInfisc c{Leitor};
  bool ok = false;
  TValores& v = NFSe.Servico.Valores;
  VersaoXML = "1";

  if (c.Grupo("Id", 1)) {
    NFSe.CodigoVerificacao = c.Str("cNFS-e");
    NFSe.NaturezaOperacao = NaturezaInfisc(c.Str("natOp"), NFSe.NaturezaOperacao);
    NFSe.SeriePrestacao = c.Str("serie");
    // The schema's note number (TNF) is digits only.
    NFSe.Numero = leitura::NumeroDaLeitura(c.l, "nNFS-e");
    const std::string dia = c.Str("dEmi");
    NFSe.Competencia = dia;
    NFSe.DataEmissao = InfiscDataHora(dia, c.Str("hEmi"));
    NFSe.Servico.CodigoMunicipio = c.Str("cMunFG");
    NFSe.ChaveNFSe = c.Str("refNF");
    NFSe.Status = kInfiscAnulada.Valor(ok, c.Str("anulada"));
    NFSe.InfID.ID = foundation::FiltrarDigitos(NFSe.CodigoVerificacao);
    NFSe.Servico.MunicipioIncidencia = InfiscInteiroOpcional("cMunFG", NFSe.Servico.CodigoMunicipio);
  }

  if (c.Grupo("emit", 1)) {
    TDadosPrestador& p = NFSe.PrestadorServico;
    NFSe.Prestador.Cnpj = c.Str("CNPJ");
    p.IdentificacaoPrestador.Cnpj = NFSe.Prestador.Cnpj;
    p.RazaoSocial = c.Str("xNome");
    NFSe.Prestador.InscricaoMunicipal = c.Str("IM");
    p.IdentificacaoPrestador.InscricaoMunicipal = NFSe.Prestador.InscricaoMunicipal;
    p.NomeFantasia = c.Str("xFant");
    p.Contato.Email = InfiscForaDoGrupo(c, "xEmail", "end");
    if (c.Grupo("end", 2)) InfiscEndereco(c, p.Endereco, p.Contato, false);
  }

  if (c.Grupo("TomS", 1)) {
    TDadosTomador& t = NFSe.Tomador;
    t.IdentificacaoTomador.CpfCnpj = Leitor.rCampoCNPJCPF();
    t.RazaoSocial = c.Str("xNome");
    t.IdentificacaoTomador.InscricaoMunicipal = c.Str("IM");
    t.Contato.Email = InfiscForaDoGrupo(c, "xEmail", "ender");
    if (c.Grupo("ender", 2)) InfiscEndereco(c, t.Endereco, t.Contato, false);
  }

  for (int i = 1; c.Grupo("det", 1, i); ++i) {
    if (c.Grupo("serv", 2)) InfiscItem(c, NFSe, false);
  }

  if (c.Grupo("total", 1)) {
    v.ValorServicos = c.De(tcDe2, "vServ");
    v.DescontoIncondicionado = c.De(tcDe2, "vDesc");
    v.ValorLiquidoNfse = c.De(tcDe2, "vtLiq");
    if (c.Grupo("ISS", 2)) {
      v.BaseCalculo = c.De(tcDe2, "vBCISS");
      v.ValorIss = c.De(tcDe2, "vISS");
      v.ValorIssRetido = c.De(tcDe2, "vSTISS");
      // Withheld by the taker: the tax is due where the taker is.
      if (v.ValorIssRetido > Currency(0)) {
        v.IssRetido = stRetencao;
        NFSe.Servico.MunicipioIncidencia = InfiscInteiroOpcional("cMun", NFSe.Tomador.Endereco.CodigoMunicipio);
      }
    }
  }

  if (c.Grupo("Observacoes", 1)) NFSe.OutrasInformacoes = c.Str("xInf");
  InfiscCompletarServico(NFSe);
  return true;
}

bool TNFSeR::LerNfseLayoutInfiscv11() {
  const TCamposInfisc c{Leitor};
  bool ok = false;
  TValores& v = NFSe.Servico.Valores;
  VersaoXML = "1.1";

  NFSe.Servico.CodigoMunicipio = c.Str("infAdicLT");

  if (c.Grupo("Id", 1)) {
    NFSe.Numero = leitura::NumeroDaLeitura(c.l, "nNFS-e");
    NFSe.CodigoVerificacao = c.Str("cNFS-e");
    NFSe.SeriePrestacao = c.Str("serie");
    const std::string dia = c.Str("dEmi");
    NFSe.Competencia = dia;
    NFSe.ModeloNFSe = c.Str("mod");
    NFSe.DataEmissao = InfiscDataHora(dia, c.Str("hEmi"));
    NFSe.Status = kInfiscAnulada.Valor(ok, c.Str("anulada"));
    NFSe.Cancelada = leitura::CodigoDaLeitura(c.l, "cancelada", LetraParaSimNaoNFSe);
    NFSe.MotivoCancelamento = c.Str("motCanc");
    NFSe.InfID.ID = foundation::FiltrarDigitos(NFSe.CodigoVerificacao);
    NFSe.ChaveNFSe = c.Str("refNF");
    NFSe.Producao = leitura::CodigoDaLeitura(c.l, "ambienteEmi", TextoParaSimNaoNFSe);
  }

  if (c.Grupo("prest", 1)) {
    TDadosPrestador& p = NFSe.PrestadorServico;
    NFSe.Prestador.Cnpj = c.Str("CNPJ");
    NFSe.Prestador.InscricaoEstadual = c.Str("IE");
    p.RazaoSocial = c.Str("xNome");
    p.NomeFantasia = c.Str("xFant");
    NFSe.Prestador.InscricaoMunicipal = c.Str("IM");
    p.IdentificacaoPrestador.Cnpj = NFSe.Prestador.Cnpj;
    p.IdentificacaoPrestador.InscricaoMunicipal = NFSe.Prestador.InscricaoMunicipal;
    p.IdentificacaoPrestador.InscricaoEstadual = NFSe.Prestador.InscricaoEstadual;
    p.Contato.Telefone = c.Str("fone");
    p.Contato.Email = c.Str("xEmail");
    const std::string regime = c.Str("regimeTrib");
    for (const TInfiscRegime& r : kInfiscRegimes) {
      if (r.codigo != regime) continue;
      NFSe.RegimeEspecialTributacao = r.regime;
      if (r.diz_optante) NFSe.OptanteSimplesNacional = r.optante;
    }
    if (c.Grupo("end", 2)) InfiscEndereco(c, p.Endereco, p.Contato, true);
  }

  if (c.Grupo("TomS", 1)) {
    TDadosTomador& t = NFSe.Tomador;
    t.IdentificacaoTomador.CpfCnpj = Leitor.rCampoCNPJCPF();
    t.RazaoSocial = c.Str("xNome");
    t.Contato.Email = c.Str("xEmail");
    t.IdentificacaoTomador.InscricaoEstadual = c.Str("IE");
    t.IdentificacaoTomador.InscricaoMunicipal = c.Str("IM");
    t.Contato.Telefone = c.Str("fone");
    if (c.Grupo("ender", 2)) InfiscEndereco(c, t.Endereco, t.Contato, true);
  }

  // The first service naming a place of taxation sets it.
  NFSe.Servico.MunicipioIncidencia = 0;
  for (int i = 1; c.Grupo("det", 1, i); ++i) {
    if (!c.Grupo("serv", 2)) continue;
    // A service that names no place (the tag is optional) leaves the choice to the next one.
    if (NFSe.Servico.MunicipioIncidencia == 0) NFSe.Servico.MunicipioIncidencia = InfiscInteiroOpcional(c, "localTributacao");
    TItemServicoCollectionItem& item = InfiscItem(c, NFSe, true);
    if (c.Grupo("ISSST", 2)) {
      item.AlicotaISSST = c.De(tcDe2, "pISSST");
      item.ValorISSST = c.De(tcDe2, "vISSST");
    }
  }

  // Expenses: one "despesas" group per expense, or one group holding a "despesa" per expense
  // (the form the RPS is written in).
  const auto lerDespesa = [&] {
    TDespesaCollectionItem& despesa = *NFSe.Despesa.New();
    despesa.nItemDesp = c.Str("nItemDesp");
    despesa.xDesp = c.Str("xDesp");
    despesa.dDesp = leitura::DataDaLeitura(Leitor, tcDat, "dDesp");
    despesa.vDesp = c.De(tcDe2, "vDesp");
  };
  for (int i = 1;; ++i) {
    const std::string grupo = Leitor.rExtrai(1, "despesas", "", i);
    if (grupo.empty()) break;
    if (Leitor.rExtrai(2, "despesa").empty()) {
      Leitor.Grupo = grupo;
      lerDespesa();
      continue;
    }
    for (int j = 1; c.Grupo("despesa", 2, j); ++j) lerDespesa();
  }

  if (c.Grupo("total", 1)) {
    v.ValorServicos = c.De(tcDe2, "vServ");
    v.DescontoIncondicionado = c.De(tcDe2, "vDesc");
    v.ValorLiquidoNfse = c.De(tcDe2, "vtLiq");
    v.ValorDespesasNaoTributaveis = c.De(tcDe2, "vtDespesas");
    if (c.Grupo("ISS", 2)) {
      v.BaseCalculo = c.De(tcDe2, "vBCISS");
      v.ValorIss = c.De(tcDe2, "vISS");
      v.ValorIssRetido = c.De(tcDe2, "vSTISS");
      if (v.ValorIssRetido > Currency(0)) v.IssRetido = stRetencao;
    }
    if (c.Grupo("Ret", 2)) {
      v.ValorIr = c.De(tcDe2, "vRetIR");
      v.ValorPis = c.De(tcDe2, "vRetPISPASEP");
      v.ValorCofins = c.De(tcDe2, "vRetCOFINS");
      v.ValorCsll = c.De(tcDe2, "vRetCSLL");
      v.ValorInss = c.De(tcDe2, "vRetINSS");
    }
  }

  if (c.Grupo("transportadora", 1)) {
    TDadosTransportadora& tr = NFSe.Transportadora;
    tr.xNomeTrans = c.Str("xNomeTrans");
    tr.xCpfCnpjTrans = c.Str("xCpfCnpjTrans");
    tr.xInscEstTrans = c.Str("xInscEstTrans");
    tr.xPlacaTrans = c.Str("xPlacaTrans");
    tr.xEndTrans = c.Str("xEndTrans");
    // The carrier's codes are optional: absent, they are 0.
    tr.cMunTrans = InfiscInteiroOpcional(c, "cMunTrans");
    tr.xMunTrans = c.Str("xMunTrans");
    tr.xUFTrans = c.Str("xUfTrans");
    tr.cPaisTrans = InfiscInteiroOpcional(c, "cPaisTrans");
    // The freight payer by its ordinal: 0 the provider, 1 the taker; any other number is no
    // payer of the list and does not read.
    const int32_t ordinal = InfiscInteiroOpcional(c, "vTipoFreteTrans");
    if (ordinal != tfPrestador && ordinal != tfTomador) {
      throw rtl::EConvertError("Tag <vTipoFreteTrans> com conteúdo inválido: " + std::to_string(ordinal) +
                               " não é um tipo de frete");
    }
    tr.vTipoFreteTrans = static_cast<TnfseFrete>(ordinal);
  }

  if (c.Grupo("faturas", 1)) {
    for (int i = 1; c.Grupo("fat", 2, i); ++i) {
      TParcelasCollectionItem& parcela = *NFSe.CondicaoPagamento.Parcelas.New();
      parcela.Parcela = InfiscInteiro("nFat", c.Str("nFat"));
      parcela.DataVencimento = leitura::DataDaLeitura(Leitor, tcDat, "dVenc");
      parcela.Valor = c.De(tcDe2, "vFat");
    }
  }

  // The free-text pieces joined in document order; none leaves the field empty.
  NFSe.OutrasInformacoes.clear();
  for (int i = 1; c.Grupo("infAdic", 1, i); ++i) NFSe.OutrasInformacoes += c.Str("infAdic");
  InfiscCompletarServico(NFSe);
  return true;
}

}  // namespace orvo::nfse_legacy
