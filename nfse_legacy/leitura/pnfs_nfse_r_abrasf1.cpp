// The ABRASF 1.00 readers: the RPS ("Rps" holding "InfRps") and the NFS-e ("InfNfse"), with the
// municipality-code completion, the nested-street rule, the providers' rate scales and the net
// value and base worked out when the document leaves them at zero.
#include <string>

#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_abrasf1.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_comum.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;
using leitura::Abrasf1ProvedorEm;

// Typed reads of the current group.
struct TCamposAbrasf1 : leitura::TCamposDaLeitura {
  std::string Digitos(const char* tag) const { return foundation::FiltrarDigitos(Str(tag)); }
  bool Grupo(const char* tag, int n, int item = 1) const { return !l.rExtrai(n, tag, "", item).empty(); }
};

TnfseSituacaoTributaria Abrasf1IssRetido(const TCamposAbrasf1& c) {
  return c.Cod("IssRetido", [](bool& ok, std::string_view s) { return TextoParaSituacaoTributariaNFSe(ok, s); });
}

// Quantity times unit value, at the four decimals of money.
Currency Abrasf1Produto(Currency quantidade, Currency unitario) {
  return quantidade.ToDouble() * unitario.ToDouble();
}

}  // namespace

bool TNFSeR::LerRpsLayoutABRASFv1() {
  dfe::TLeitor& l = Leitor;
  const TCamposAbrasf1 c{{l}};
  if (!c.Grupo("Rps", 1) || !c.Grupo("InfRps", 2)) return true;

  NFSe.DataEmissaoRps = c.Data(tcDat, "DataEmissao");
  NFSe.DataEmissao = c.Data(tcDatHor, "DataEmissao");
  NFSe.NaturezaOperacao = c.Cod("NaturezaOperacao", TextoParaNaturezaOperacaoNFSe);
  NFSe.RegimeEspecialTributacao = c.Cod("RegimeEspecialTributacao", TextoParaRegimeEspecialNFSe);
  c.CodSePresente(NFSe.OptanteSimplesNacional, "OptanteSimplesNacional", TextoParaSimNaoNFSe);
  c.CodSePresente(NFSe.IncentivadorCultural, "IncentivadorCultural", TextoParaSimNaoNFSe);
  NFSe.Status = c.Cod("Status", TextoParaStatusRPSNFSe);
  NFSe.OutrasInformacoes = c.Str("OutrasInformacoes");

  if (c.Grupo("IdentificacaoRps", 3)) {
    NFSe.IdentificacaoRps.Numero = c.Str("Numero");
    NFSe.IdentificacaoRps.Serie = c.Str("Serie");
    NFSe.IdentificacaoRps.Tipo = c.Cod("Tipo", TextoParaTipoRPSNFSe);
    NFSe.InfID.ID = foundation::FiltrarDigitos(NFSe.IdentificacaoRps.Numero) + NFSe.IdentificacaoRps.Serie;
  }
  if (c.Grupo("RpsSubstituido", 3)) {
    NFSe.RpsSubstituido.Numero = c.Str("Numero");
    NFSe.RpsSubstituido.Serie = c.Str("Serie");
    NFSe.RpsSubstituido.Tipo = c.Cod("Tipo", TextoParaTipoRPSNFSe);
  }

  if (c.Grupo("Servico", 3)) {
    TDadosServico& s = NFSe.Servico;
    s.CodigoCnae = c.Str("CodigoCnae");
    s.CodigoTributacaoMunicipio = c.Str("CodigoTributacaoMunicipio");
    s.Discriminacao = c.Str("Discriminacao");
    s.Descricao.clear();
    s.CodigoMunicipio = c.Municipio({"MunicipioPrestacaoServico", "CodigoMunicipio"});
    AjustarItemListaServico();
    s.CodigoMunicipio = leitura::CompletarCodigoMunicipio(s.CodigoMunicipio);

    if (c.Grupo("Valores", 4)) {
      TValores& v = s.Valores;
      v.ValorServicos = c.De("ValorServicos");
      v.ValorDeducoes = c.De("ValorDeducoes");
      v.ValorTotalRecebido = c.De("ValorTotalRecebido");
      v.ValorPis = c.De("ValorPis");
      v.ValorCofins = c.De("ValorCofins");
      v.ValorInss = c.De("ValorInss");
      v.ValorIr = c.De("ValorIr");
      v.ValorCsll = c.De("ValorCsll");
      v.IssRetido = Abrasf1IssRetido(c);
      v.ValorIss = c.De("ValorIss");
      v.OutrasRetencoes = c.De("OutrasRetencoes");
      v.BaseCalculo = c.De("BaseCalculo");
      v.Aliquota = c.Aliq("Aliquota");
      if (Abrasf1ProvedorEm(Provedor, leitura::kAbrasf1RpsAliquotaVezesCem)) v.Aliquota = v.Aliquota * 100;
      if (Abrasf1ProvedorEm(Provedor, leitura::kAbrasf1AliquotaFracaoAbaixoDeUm) && v.Aliquota > 0 && v.Aliquota < 1)
        v.Aliquota = v.Aliquota * 100;
      v.ValorLiquidoNfse = c.De("ValorLiquidoNfse");
      v.ValorIssRetido = c.De("ValorIssRetido");
      v.DescontoCondicionado = c.De("DescontoCondicionado");
      v.DescontoIncondicionado = c.De("DescontoIncondicionado");
    }
    if (Abrasf1ProvedorEm(Provedor, leitura::kAbrasf1ItensServico)) {
      for (int n = 1; c.Grupo("ItensServico", 4, n); ++n) {
        TItemServicoCollectionItem* item = s.ItemServico.New();
        item->Descricao = c.Str("Descricao");
        item->Quantidade = c.De("Quantidade");
        item->ValorUnitario = c.De("ValorUnitario");
        item->ValorTotal = c.De("ValorTotal");
        if (item->ValorTotal == Currency()) item->ValorTotal = Abrasf1Produto(item->Quantidade, item->ValorUnitario);
      }
    }
  }

  if (c.Grupo("Prestador", 3)) {
    NFSe.Prestador.Cnpj = c.Str("Cnpj");
    NFSe.Prestador.InscricaoMunicipal = c.Str("InscricaoMunicipal");
    NFSe.PrestadorServico.IdentificacaoPrestador.Cnpj = c.Str("Cnpj");
  }

  if (c.Grupo("Tomador", 3) || c.Grupo("TomadorServico", 3)) {
    TDadosTomador& t = NFSe.Tomador;
    t.RazaoSocial = c.Str("RazaoSocial");
    t.IdentificacaoTomador.InscricaoEstadual = c.Str("InscricaoEstadual");
    t.Endereco.Endereco = leitura::RuaSemGrupoAninhado(c.Str("Endereco"));
    t.Endereco.Numero = c.Str("Numero");
    t.Endereco.Complemento = c.Str("Complemento");
    t.Endereco.Bairro = c.Str("Bairro");
    t.Endereco.CodigoMunicipio = c.Municipio({"CodigoMunicipio", "Cidade"});
    t.Endereco.UF = c.Str("Uf");
    if (t.Endereco.UF.empty()) t.Endereco.UF = c.Str("Estado");
    t.Endereco.CEP = c.Str("Cep");
    t.Endereco.CodigoMunicipio = leitura::CompletarCodigoMunicipio(t.Endereco.CodigoMunicipio);
    if (t.Endereco.UF.empty()) t.Endereco.UF = NFSe.PrestadorServico.Endereco.UF;
    t.Endereco.xMunicipio = leitura::NomeDoMunicipio(t.Endereco.CodigoMunicipio);

    if (c.Grupo("IdentificacaoTomador", 4)) {
      t.IdentificacaoTomador.InscricaoMunicipal = c.Str("InscricaoMunicipal");
      if (c.Grupo("CpfCnpj", 5)) {
        t.IdentificacaoTomador.CpfCnpj = c.Str("Cpf");
        if (t.IdentificacaoTomador.CpfCnpj.empty()) t.IdentificacaoTomador.CpfCnpj = c.Str("Cnpj");
      }
    }
    if (c.Grupo("Contato", 4)) {
      t.Contato.Telefone = c.Str("Telefone");
      t.Contato.Email = c.Str("Email");
    }
  }

  if (c.Grupo("IntermediarioServico", 3)) {
    NFSe.IntermediarioServico.RazaoSocial = c.Str("RazaoSocial");
    NFSe.IntermediarioServico.InscricaoMunicipal = c.Str("InscricaoMunicipal");
    if (c.Grupo("CpfCnpj", 4)) {
      NFSe.IntermediarioServico.CpfCnpj = c.Str("Cpf");
      if (NFSe.IntermediarioServico.CpfCnpj.empty()) NFSe.IntermediarioServico.CpfCnpj = c.Str("Cnpj");
    }
  }
  if (c.Grupo("ConstrucaoCivil", 3)) {
    NFSe.ConstrucaoCivil.CodigoObra = c.Str("CodigoObra");
    NFSe.ConstrucaoCivil.Art = c.Str("Art");
  }
  return true;
}

bool TNFSeR::LerNfseLayoutABRASFv1() {
  dfe::TLeitor& l = Leitor;
  const TCamposAbrasf1 c{{l}};
  const int L = FNivel;

  // RPS identification.
  if (Abrasf1ProvedorEm(Provedor, leitura::kAbrasf1NfseNumeroRps)) {
    NFSe.IdentificacaoRps.Numero = c.Str("NumeroRps");
    if (NFSe.InfID.ID.empty()) {
      NFSe.InfID.ID = foundation::FiltrarDigitos(NFSe.IdentificacaoRps.Numero) + NFSe.IdentificacaoRps.Serie;
    }
  } else if (c.Grupo("IdentificacaoRps", L + 1)) {
    NFSe.IdentificacaoRps.Numero = c.Str("Numero");
    NFSe.IdentificacaoRps.Serie = c.Str("Serie");
    NFSe.IdentificacaoRps.Tipo = c.Cod("Tipo", TextoParaTipoRPSNFSe);
    if (NFSe.InfID.ID.empty()) {
      NFSe.InfID.ID = foundation::FiltrarDigitos(NFSe.IdentificacaoRps.Numero) + NFSe.IdentificacaoRps.Serie;
    }
  }

  // Service.
  if (c.Grupo("Servico", L + 1)) {
    TDadosServico& s = NFSe.Servico;
    TValores& v = s.Valores;
    AjustarItemListaServico();
    s.CodigoCnae = c.Str("CodigoCnae");
    s.CodigoTributacaoMunicipio = c.Str("CodigoTributacaoMunicipio");
    s.Discriminacao = c.Str("Discriminacao");
    s.Descricao.clear();
    s.CodigoMunicipio = c.Str(Abrasf1ProvedorEm(Provedor, leitura::kAbrasf1NfseMunicipioPrestacao)
                                  ? "MunicipioPrestacaoServico"
                                  : "CodigoMunicipio");
    if (c.Grupo("Valores", L + 2)) {
      v.ValorServicos = c.De("ValorServicos");
      v.ValorDeducoes = c.De("ValorDeducoes");
      v.ValorPis = c.De("ValorPis");
      v.ValorCofins = c.De("ValorCofins");
      v.ValorInss = c.De("ValorInss");
      v.ValorIr = c.De("ValorIr");
      v.ValorCsll = c.De("ValorCsll");
      v.IssRetido = Abrasf1IssRetido(c);
      v.ValorIss = c.De("ValorIss");
      v.OutrasRetencoes = c.De("OutrasRetencoes");
      v.BaseCalculo = c.De("BaseCalculo");
      v.Aliquota = c.Aliq("Aliquota");
      if (Abrasf1ProvedorEm(Provedor, leitura::kAbrasf1NfseAliquotaVezesCem)) v.Aliquota = v.Aliquota * 100;
      if (v.Aliquota == 0) v.Aliquota = c.Aliq("AliquotaServicos");
      if (Abrasf1ProvedorEm(Provedor, leitura::kAbrasf1AliquotaFracaoAbaixoDeUm) && v.Aliquota > 0 && v.Aliquota < 1)
        v.Aliquota = v.Aliquota * 100;
      v.ValorLiquidoNfse = c.De("ValorLiquidoNfse");
      v.ValorIssRetido = c.De("ValorIssRetido");
      v.DescontoCondicionado = c.De("DescontoCondicionado");
      v.DescontoIncondicionado = c.De("DescontoIncondicionado");
    }
    if (v.ValorLiquidoNfse == Currency()) v.ValorLiquidoNfse = leitura::ValorLiquidoCalculado(v);
    if (v.BaseCalculo == Currency()) v.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;

    if (Abrasf1ProvedorEm(Provedor, leitura::kAbrasf1ItensServico)) {
      // The quantity is a decimal ("2.5"): read as one, never as the integer of its digits.
      for (int n = 1; !l.rExtrai(L + 2, "ItensServico", "ItensServico", n).empty(); ++n) {
        TItemServicoCollectionItem* item = s.ItemServico.New();
        item->Descricao = c.Str("Descricao");
        item->Quantidade = leitura::DecimalDaLeitura(l, tcDe4, "Quantidade");
        item->ValorUnitario = c.De("ValorUnitario");
        item->ValorTotal = Abrasf1Produto(item->Quantidade, item->ValorUnitario);
      }
    }
  }

  // Provider.
  if (c.Grupo("PrestadorServico", L + 1)) {
    TDadosPrestador& p = NFSe.PrestadorServico;
    p.RazaoSocial = c.Str("RazaoSocial");
    p.NomeFantasia = c.Str("NomeFantasia");
    p.Endereco.Endereco = c.Str("EnderecoDescricao");
    if (p.Endereco.Endereco.empty()) p.Endereco.Endereco = leitura::RuaSemGrupoAninhado(c.Str("Endereco"));
    p.Endereco.Numero = c.Str("Numero");
    p.Endereco.Complemento = c.Str("Complemento");
    p.Endereco.Bairro = c.Str("Bairro");
    p.Endereco.CodigoMunicipio = c.Municipio({"CodigoMunicipio", "Cidade"});
    p.Endereco.CodigoMunicipio = leitura::CompletarCodigoMunicipio(p.Endereco.CodigoMunicipio);
    p.Endereco.UF = c.Str("Uf");
    if (p.Endereco.UF.empty()) p.Endereco.UF = c.Str("Estado");
    p.Endereco.CEP = c.Str("Cep");
    p.Endereco.xMunicipio = leitura::NomeDoMunicipio(p.Endereco.CodigoMunicipio);
    if (c.Grupo("IdentificacaoPrestador", L + 2)) {
      p.IdentificacaoPrestador.InscricaoMunicipal = c.Str("InscricaoMunicipal");
      p.IdentificacaoPrestador.Cnpj = c.Digitos("Cnpj");
      if (p.IdentificacaoPrestador.Cnpj.empty() && c.Grupo("CpfCnpj", L + 3)) {
        p.IdentificacaoPrestador.Cnpj = c.Digitos("Cpf");
        if (p.IdentificacaoPrestador.Cnpj.empty()) p.IdentificacaoPrestador.Cnpj = c.Digitos("Cnpj");
      }
    }
    if (c.Grupo("Contato", L + 2)) {
      p.Contato.Telefone = c.Str("Telefone");
      p.Contato.Email = c.Str("Email");
    }
  }

  // Taker.
  if (c.Grupo("Tomador", L + 1) || c.Grupo("TomadorServico", L + 1)) {
    TDadosTomador& t = NFSe.Tomador;
    t.RazaoSocial = c.Str("RazaoSocial");
    t.IdentificacaoTomador.InscricaoEstadual = c.Str("InscricaoEstadual");
    t.Endereco.Endereco = c.Str("EnderecoDescricao");
    if (t.Endereco.Endereco.empty()) t.Endereco.Endereco = leitura::RuaSemGrupoAninhado(c.Str("Endereco"));
    t.Endereco.Numero = c.Str("Numero");
    t.Endereco.Complemento = c.Str("Complemento");
    t.Endereco.Bairro = c.Str("Bairro");
    t.Endereco.CodigoMunicipio = c.Municipio({"CodigoMunicipio", "Cidade"});
    t.Endereco.CodigoMunicipio = leitura::CompletarCodigoMunicipio(t.Endereco.CodigoMunicipio);
    t.Endereco.UF = c.Str("Uf");
    if (t.Endereco.UF.empty()) t.Endereco.UF = c.Str("Estado");
    if (t.Endereco.UF.empty()) t.Endereco.UF = NFSe.PrestadorServico.Endereco.UF;
    t.Endereco.CEP = c.Str("Cep");
    t.Endereco.xMunicipio = leitura::NomeDoMunicipio(t.Endereco.CodigoMunicipio);
    if (c.Grupo("IdentificacaoTomador", L + 2)) {
      t.IdentificacaoTomador.InscricaoMunicipal = c.Str("InscricaoMunicipal");
      if (c.Grupo("CpfCnpj", L + 3)) {
        if (!c.Str("Cpf").empty()) {
          t.IdentificacaoTomador.CpfCnpj = c.Digitos("Cpf");
        } else if (!c.Str("Cnpj").empty()) {
          t.IdentificacaoTomador.CpfCnpj = c.Digitos("Cnpj");
        } else {
          t.IdentificacaoTomador.CpfCnpj = c.Digitos("CpfCnpj");
        }
      }
    }
    if (c.Grupo("Contato", L + 2)) {
      t.Contato.Telefone = c.Str("Telefone");
      t.Contato.Email = c.Str("Email");
    }
  }

  if (c.Grupo("IntermediarioServico", L + 1)) {
    NFSe.IntermediarioServico.RazaoSocial = c.Str("RazaoSocial");
    NFSe.IntermediarioServico.InscricaoMunicipal = c.Str("InscricaoMunicipal");
    if (c.Grupo("CpfCnpj", L + 2)) {
      NFSe.IntermediarioServico.CpfCnpj = !c.Str("Cpf").empty() ? c.Digitos("Cpf") : c.Digitos("Cnpj");
    }
  }
  if (c.Grupo("OrgaoGerador", L + 1)) {
    NFSe.OrgaoGerador.CodigoMunicipio = c.Str("CodigoMunicipio");
    NFSe.OrgaoGerador.Uf = c.Str("Uf");
  }
  if (c.Grupo("ConstrucaoCivil", L + 1)) {
    NFSe.ConstrucaoCivil.CodigoObra = c.Str("CodigoObra");
    NFSe.ConstrucaoCivil.Art = c.Str("Art");
  }
  if (Abrasf1ProvedorEm(Provedor, leitura::kAbrasf1NfseParcelas) && c.Grupo("CondicaoPagamento", L + 1)) {
    TCondicaoPagamento& pagamento = NFSe.CondicaoPagamento;
    pagamento.Condicao = c.Cod("Condicao", TextoParaCondicaoPagamentoNFSe);
    pagamento.QtdParcela = c.Int("QtdParcela");
    pagamento.Parcelas.Clear();
    for (int n = 1; c.Grupo("Parcelas", L + 2, n); ++n) {
      TParcelasCollectionItem* parcela = pagamento.Parcelas.New();
      parcela->Parcela = c.Int("Parcela");
      parcela->DataVencimento = c.Data(tcDatHor, "DataVencimento");
      parcela->Valor = c.De("Valor");
    }
  }
  return true;
}

}  // namespace orvo::nfse_legacy
