// The EL readers: the RPS ("Rps" with "DadosPrestador", "DadosTomador", "Servicos", "Valores")
// and the NFS-e in its two forms, the note of the municipality's listing reply ("notasFiscais"
// or "nfeRpsNotaFiscal", flat tags) and the full "Nfse" with the groups of the RPS.
#include <cstdint>
#include <limits>
#include <string>

#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// Typed reads of the current group.
struct TCamposEL {
  dfe::TLeitor& l;
  std::string Str(const char* tag) const { return rtl::VarToStr(l.rCampo(tcStr, tag)); }
  Currency De(dfe::TOrvoTipoCampo tipo, const char* tag) const { return leitura::DecimalDaLeitura(l, tipo, tag); }
  TDateTime DataHora(const char* tag) const { return leitura::DataDaLeitura(l, tcDatHor, tag); }
  bool Grupo(const char* tag, int n, int item = 1) const { return !l.rExtrai(n, tag, "", item).empty(); }
};

// Unit value times quantity at whole cents, a value exactly halfway going to the even cent.
// Worked out on the exact amounts (ten-thousandths times ten-thousandths), so that no binary
// fraction pushes a half cent either way.
Currency ELValorTotal(Currency unitario, Currency quantidade) {
  const __int128 produto = static_cast<__int128>(unitario.Escalado()) * quantidade.Escalado();  // 1e-8 units
  constexpr __int128 kCentavo = 1000000;  // one cent in 1e-8 units
  __int128 centavos = produto / kCentavo;
  const __int128 resto = produto % kCentavo;
  const __int128 dobro = resto < 0 ? -2 * resto : 2 * resto;
  if (dobro > kCentavo || (dobro == kCentavo && centavos % 2 != 0)) centavos += produto < 0 ? -1 : 1;
  const __int128 escalado = centavos * 100;
  if (escalado > std::numeric_limits<int64_t>::max() || escalado < std::numeric_limits<int64_t>::min())
    throw rtl::EConvertError("O total do serviço (ValorServico " + std::to_string(unitario.ToDouble()) +
                             " × Quantidade " + std::to_string(quantidade.ToDouble()) + ") passa do maior valor aceito");
  return Currency::DeEscalado(static_cast<int64_t>(escalado));
}

void ELEndereco(const TCamposEL& c, TEndereco& e) {
  e.TipoLogradouro = c.Str("LogradouroTipo");
  e.Endereco = c.Str("Logradouro");
  e.Numero = c.Str("LogradouroNumero");
  e.Complemento = c.Str("LogradouroComplemento");
  e.Bairro = c.Str("Bairro");
  e.xMunicipio = c.Str("Municipio");
  e.CodigoMunicipio = c.Str("CodigoMunicipio");
  e.UF = c.Str("Uf");
  e.CEP = c.Str("Cep");
}

// The provider and the taker, each in its group with identification, address and contact.
void ELPartes(const TCamposEL& c, TNFSe& nota) {
  if (c.Grupo("DadosPrestador", 2)) {
    nota.NaturezaOperacao = leitura::CodigoDaLeitura(c.l, "NaturezaOperacao", TextoParaNaturezaOperacaoNFSe);
    nota.RegimeEspecialTributacao =
        leitura::CodigoDaLeitura(c.l, "RegimeEspecialTributacao", TextoParaRegimeEspecialNFSe);
    nota.OptanteSimplesNacional = leitura::CodigoDaLeitura(c.l, "OptanteSimplesNacional", TextoParaSimNaoNFSe);
    nota.IncentivadorCultural = leitura::CodigoDaLeitura(c.l, "IncentivadorCultural", TextoParaSimNaoNFSe);
    TDadosPrestador& p = nota.PrestadorServico;
    p.RazaoSocial = c.Str("RazaoSocial");
    p.NomeFantasia = c.Str("NomeFantasia");
    if (c.Grupo("IdentificacaoPrestador", 3)) {
      p.IdentificacaoPrestador.Cnpj = c.Str("CpfCnpj");
      p.IdentificacaoPrestador.InscricaoMunicipal = c.Str("InscricaoMunicipal");
      p.IdentificacaoPrestador.InscricaoEstadual = c.Str("InscricaoEstadual");
      // The RPS's issuer, which the writer writes the identification from.
      nota.Prestador.Cnpj = p.IdentificacaoPrestador.Cnpj;
      nota.Prestador.InscricaoMunicipal = p.IdentificacaoPrestador.InscricaoMunicipal;
    }
    if (c.Grupo("Endereco", 3)) ELEndereco(c, p.Endereco);
    if (c.Grupo("Contato", 3)) {
      p.Contato.Telefone = c.Str("Telefone");
      p.Contato.Email = c.Str("Email");
    }
  }
  if (c.Grupo("DadosTomador", 2)) {
    TDadosTomador& t = nota.Tomador;
    t.RazaoSocial = c.Str("RazaoSocial");
    if (c.Grupo("IdentificacaoTomador", 3)) {
      t.IdentificacaoTomador.CpfCnpj = c.Str("CpfCnpj");
      t.IdentificacaoTomador.InscricaoMunicipal = c.Str("InscricaoMunicipal");
      t.IdentificacaoTomador.InscricaoEstadual = c.Str("InscricaoEstadual");
    }
    if (c.Grupo("Endereco", 3)) ELEndereco(c, t.Endereco);
    if (c.Grupo("Contato", 3)) {
      t.Contato.Telefone = c.Str("Telefone");
      t.Contato.Email = c.Str("Email");
    }
  }
}

// Every "Servico" of "Servicos", one item each; the note's code and description are the last
// service's.
void ELServicos(const TCamposEL& c, TNFSe& nota) {
  if (!c.Grupo("Servicos", 2)) return;
  TDadosServico& s = nota.Servico;
  for (int i = 1; c.Grupo("Servico", 3, i); ++i) {
    const std::string codigo = c.Str("CodigoServico116");
    s.ItemListaServico = foundation::FiltrarDigitos(codigo);
    // The note's activity, which the writer repeats in every service.
    if (const std::string cnae = c.Str("CodigoCnae"); !cnae.empty()) s.CodigoCnae = cnae;
    TItemServicoCollectionItem& item = *s.ItemServico.New();
    item.CodServ = c.Str("CodigoServicoMunicipal");
    if (item.CodServ.empty()) item.CodServ = codigo;
    item.CodLCServ = codigo;
    item.Quantidade = c.De(tcDe4, "Quantidade");
    item.Unidade = c.Str("Unidade");
    item.ValorUnitario = c.De(tcDe2, "ValorServico");
    item.Descricao = c.Str("Descricao");
    item.Discriminacao = item.Descricao;
    // The layout's writer writes the rate as a fraction (0.0500 for 5 %); a rate below 1 is no ISS
    // rate (the law's floor is 2 %), so it is that fraction, and a percentage stays as written.
    item.Aliquota = leitura::DecimalDaLeitura(c.l, tcDe4, "Aliquota");
    if (item.Aliquota > 0 && item.Aliquota < 1) item.Aliquota *= 100;
    item.ValorServicos = item.ValorUnitario;
    item.ValorIss = c.De(tcDe4, "ValorIssqn");
    item.ValorDeducoes = c.De(tcDe2, "ValorDesconto");
    item.ValorTotal = ELValorTotal(item.ValorUnitario, item.Quantidade);
    s.Descricao = item.Descricao;
    s.Discriminacao = s.Descricao;
  }
  // The layout's values carry no rate: the note's is its services' when they share one.
  if (s.Valores.Aliquota == 0 && s.ItemServico.Count() > 0) {
    const double aliquota = s.ItemServico[0]->Aliquota;
    bool mesma = true;
    for (int i = 1; i < s.ItemServico.Count(); ++i) mesma = mesma && s.ItemServico[i]->Aliquota == aliquota;
    if (mesma) s.Valores.Aliquota = aliquota;
  }
}

void ELValores(const TCamposEL& c, TValores& v) {
  if (!c.Grupo("Valores", 2)) return;
  v.ValorServicos = c.De(tcDe2, "ValorServicos");
  v.ValorIss = c.De(tcDe2, "ValorIss");
  v.ValorLiquidoNfse = c.De(tcDe2, "ValorLiquidoNfse");
  v.ValorDeducoes = c.De(tcDe2, "ValorDeducoes");
  v.ValorPis = c.De(tcDe2, "ValorPis");
  v.ValorCofins = c.De(tcDe2, "ValorCofins");
  v.ValorInss = c.De(tcDe2, "ValorInss");
  v.ValorIr = c.De(tcDe2, "ValorIr");
  v.ValorCsll = c.De(tcDe2, "ValorCsll");
  // The layout's name for it, which its writer writes; the ABRASF one where that is absent.
  v.OutrasRetencoes = c.De(tcDe2, "ValorOutrasRetencoes");
  if (v.OutrasRetencoes == Currency()) v.OutrasRetencoes = c.De(tcDe2, "OutrasRetencoes");
  v.ValorIssRetido = c.De(tcDe2, "ValorIssRetido");
  // Withheld where the note withholds an amount: EL's own "IssRetido" flag was written with its
  // codes swapped by earlier versions of this component, so the amount tells it for either.
  v.IssRetido = v.ValorIssRetido > Currency() ? stRetencao : stNormal;
  v.OutrosDescontos = c.De(tcDe2, "OutrosDescontos");
  v.BaseCalculo = v.ValorServicos - v.ValorDeducoes;
}

void ELObservacao(const TCamposEL& c, TNFSe& nota) {
  if (c.Grupo("Observacao", 2)) nota.OutrasInformacoes = c.Str("Observacao");
}

}  // namespace

bool TNFSeR::LerRpsLayoutEL() {
  const TCamposEL c{Leitor};
  if (!c.Grupo("Rps", 1)) return true;

  NFSe.InfID.ID = c.Str("Id");
  NFSe.ChaveNFSe = NFSe.InfID.ID;
  NFSe.DataEmissao = c.DataHora("DataEmissao");
  NFSe.Status = leitura::CodigoDaLeitura(c.l, "Status", TextoParaStatusRPSNFSe);
  NFSe.CodigoVerificacao = NFSe.ChaveNFSe;

  if (c.Grupo("IdentificacaoRps", 2)) {
    // The schema's note numbers are digits (tsNumeroNfse, a non-negative integer).
    NFSe.Numero = leitura::NumeroDaLeitura(c.l, "NumeroNfse");
    NFSe.IdentificacaoRps.Numero = c.Str("Numero");
    NFSe.IdentificacaoRps.Serie = c.Str("Serie");
    NFSe.IdentificacaoRps.Tipo = leitura::CodigoDaLeitura(c.l, "Tipo", TextoParaTipoRPSNFSe);
  } else if (c.Grupo("IdentificacaoNfse", 2)) {
    NFSe.Numero = leitura::NumeroDaLeitura(c.l, "Numero");
    NFSe.IdentificacaoRps.Numero = c.Str("NumeroRps");
    NFSe.IdentificacaoRps.Tipo = leitura::CodigoDaLeitura(c.l, "Tipo", TextoParaTipoRPSNFSe);
  }

  ELPartes(c, NFSe);
  ELServicos(c, NFSe);
  ELValores(c, NFSe.Servico.Valores);
  ELObservacao(c, NFSe);
  return true;
}

bool TNFSeR::LerNfseLayoutEL() {
  dfe::TLeitor& l = Leitor;
  const TCamposEL c{l};
  l.Grupo = l.Arquivo;

  if (l.Arquivo.find("<notasFiscais>") != std::string::npos ||
      l.Arquivo.find("<nfeRpsNotaFiscal>") != std::string::npos) {
    NFSe.Numero = c.Str("numero");
    NFSe.CodigoVerificacao = c.Str("idRps");
    NFSe.DataEmissao = c.DataHora("dataProcessamento");
    NFSe.IdentificacaoRps.Numero = c.Str("rpsNumero");
    if (c.Grupo("idNota", 1)) NFSe.CodigoVerificacao = c.Str("idNota");
    l.Grupo = l.Arquivo;
    // Only "A" is a note in force; any other situation, or none, is a cancelled note.
    if (c.Str("situacao") != "A") {
      NFSe.Cancelada = snSim;
      NFSe.Status = srCancelado;
    }
    return true;
  }

  if (l.Arquivo.find("<Nfse>") == std::string::npos) return false;
  NFSe.ChaveNFSe = c.Str("Id");
  NFSe.CodigoVerificacao = NFSe.ChaveNFSe;
  if (c.Grupo("IdentificacaoNfse", 2)) {
    NFSe.IdentificacaoRps.Numero = c.Str("Numero");
    NFSe.InfID.ID = NFSe.IdentificacaoRps.Numero;
    // The note the component keeps of a query names the NFS-e in "Numero" and its RPS in
    // "NumeroRps": the RPS is that one, and "Serie" is then the note's own ("NFS-e"), never the
    // RPS's series.
    if (const std::string rps = c.Str("NumeroRps"); !rps.empty()) {
      NFSe.IdentificacaoRps.Numero = rps;
      NFSe.SeriePrestacao = c.Str("Serie");
    } else {
      NFSe.IdentificacaoRps.Serie = c.Str("Serie");
    }
    NFSe.IdentificacaoRps.Tipo = leitura::CodigoDaLeitura(c.l, "Tipo", TextoParaTipoRPSNFSe);
  }
  ELPartes(c, NFSe);
  ELServicos(c, NFSe);
  ELValores(c, NFSe.Servico.Valores);
  ELObservacao(c, NFSe);
  NFSe.Link = NFSe.ChaveNFSe;
  return true;
}

}  // namespace orvo::nfse_legacy
