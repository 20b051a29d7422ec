// boleto/bancos/registro_bancos.cpp — the bank registry: one row per collection kind, with its
// bank's number, check digit, name, widths, correspondent and the class that makes its layout.
// This is the one place that names every bank class; the facade and the component read the rows
// through LinhasBancos() and include no bank.
//
// A bank with a layout of its own adds its class's files and its row here (and its kind to
// TOrvoTipoCobranca); the checks at the end of the table refuse a row out of step. A bank kept out
// of the table gives the same row to AcrescentarLinhaBanco, checked the same way at run time.
#include <mutex>
#include <vector>

#include "boleto/banco.h"
#include "boleto/bancos/linha_banco.h"
#include "boleto/bancos/banco_abc_brasil.h"
#include "boleto/bancos/banco_ailos.h"
#include "boleto/bancos/banco_alfa.h"
#include "boleto/bancos/banco_amazonia.h"
#include "boleto/bancos/banco_asaas.h"
#include "boleto/bancos/banco_banrisul.h"
#include "boleto/bancos/banco_bradesco.h"
#include "boleto/bancos/banco_bradesco_sicoob.h"
#include "boleto/bancos/banco_brb.h"
#include "boleto/bancos/banco_bs2.h"
#include "boleto/bancos/banco_btg_pactual.h"
#include "boleto/bancos/banco_banese.h"
#include "boleto/bancos/banco_banestes.h"
#include "boleto/bancos/banco_bic.h"
#include "boleto/bancos/banco_caixa.h"
#include "boleto/bancos/banco_caixa_sicob.h"
#include "boleto/bancos/banco_citibank.h"
#include "boleto/bancos/banco_cora.h"
#include "boleto/bancos/banco_credisis.h"
#include "boleto/bancos/banco_cresol.h"
#include "boleto/bancos/banco_cresol_scrs.h"
#include "boleto/bancos/banco_daycoval.h"
#include "boleto/bancos/banco_hsbc.h"
#include "boleto/bancos/banco_industrial_brasil.h"
#include "boleto/bancos/banco_brasil.h"
#include "boleto/bancos/banco_brasil_sicoob.h"
#include "boleto/bancos/banco_inter.h"
#include "boleto/bancos/banco_itau.h"
#include "boleto/bancos/banco_mercantil.h"
#include "boleto/bancos/banco_nordeste.h"
#include "boleto/bancos/banco_original.h"
#include "boleto/bancos/banco_pensebank.h"
#include "boleto/bancos/banco_pine.h"
#include "boleto/bancos/banco_pine_bradesco.h"
#include "boleto/bancos/banco_safra.h"
#include "boleto/bancos/banco_safra_bradesco.h"
#include "boleto/bancos/banco_santander.h"
#include "boleto/bancos/banco_sicoob.h"
#include "boleto/bancos/banco_sicredi.h"
#include "boleto/bancos/banco_sofisa_itau.h"
#include "boleto/bancos/banco_uniprime.h"
#include "boleto/bancos/banco_unicred_es.h"
#include "boleto/bancos/banco_unicred_rs.h"
#include "boleto/bancos/banco_sisprime.h"
#include "boleto/bancos/banco_moneyplus.h"
#include "boleto/bancos/banco_vortx.h"
#include "boleto/bancos/banco_credisan.h"
#include "boleto/bancos/banco_rendimento.h"
#include "boleto/bancos/banco_unicred_sc.h"
#include "boleto/bancos/banco_athena.h"
#include "boleto/bancos/banco_qitech.h"
#include "boleto/bancos/banco_uy3.h"
#include "boleto/bancos/banco_bocom_bbm.h"
#include "boleto/bancos/banco_sulcredi.h"
#include "boleto/bancos/banco_c6.h"
#include "boleto/bancos/banco_pefisa.h"
#include "boleto/bancos/banco_fibra.h"
#include "boleto/bancos/banco_votorantim.h"
#include "boleto/bancos/banco_sofisa.h"
#include "boleto/bancos/banco_sofisa_santander.h"

namespace orvo::boleto {

namespace {

constexpr TLinhaBanco kLinhasBancos[] = {
    ORVO_BANCO_LINHA(cobNenhum, TOrvoBancoSemCnab, 0, 0, "Não definido", 10, 4, 10, 0, 0, BuscaNenhuma()),
    ORVO_BANCO_LINHA(cobBancoDoBrasil, TOrvoBancoBrasil, 1, 9, "Banco do Brasil", 0, 4, 12, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobSantander, TOrvoBancoSantander, 33, 7, "BANCO SANTANDER", 12, 4, 11, 3, 0, BuscaPadrao(8, 353)),
    ORVO_BANCO_LINHA(cobCaixaEconomica, TOrvoCaixaEconomica, 104, 0, "Caixa Economica Federal", 15, 5, 10, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobCaixaSicob, TOrvoCaixaEconomicaSICOB, 104, 0, "Caixa Economica Federal", 0, 5, 8, 0, 0, BuscaNenhuma()),
    ORVO_BANCO_LINHA(cobBradesco, TOrvoBancoBradesco, 237, 2, "BRADESCO", 11, 4, 7, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobItau, TOrvoBancoItau, 341, 7, "BANCO ITAU SA", 8, 4, 5, 3, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoMercantil, TOrvoBancoMercantil, 389, 1, "Banco Mercantil", 6, 4, 10, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobSicred, TOrvoBancoSicredi, 748, 10, "Sicredi", 5, 4, 5, 1, 0, BuscaPadrao()),
    ORVO_BANCO_APELIDO(cobBancoob, cobBancoSicoob, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBanrisul, TOrvoBanrisul, 41, 8, "Banrisul", 8, 4, 12, 1, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBanestes, TOrvoBancoBanestes, 21, 3, "Banestes", 8, 3, 11, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobHSBC, TOrvoBancoHSBC, 399, 9, "HSBC", 13, 4, 5, 3, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoDoNordeste, TOrvoBancoNordeste, 4, 3, "Banco do Nordeste", 7, 4, 7, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBRB, TOrvoBancoBRB, 70, 1, "BRB", 12, 3, 6, 3, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBicBanco, TOrvoBancoBic, 237, 2, "Bradesco", 6, 4, 7, 2, 0, BuscaNenhuma()),
    ORVO_BANCO_LINHA(cobBradescoSICOOB, TOrvoBancoBradescoSICOOB, 237, 2, "Bradesco", 6, 4, 7, 2, 756, BuscaNenhuma()),
    ORVO_BANCO_LINHA(cobBancoSafra, TOrvoBancoSafra, 422, 7, "Banco Safra", 9, 5, 8, 1, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobSafraBradesco, TOrvoBancoSafraBradesco, 237, 2, "Banco Safra", 9, 4, 7, 2, 422, BuscaNenhuma()),
    ORVO_BANCO_APELIDO(cobBancoCECRED, cobBancoAilos, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoDaAmazonia, TOrvoBancoAmazonia, 3, 5, "Banco da Amazônia", 16, 3, 7, 3, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoDoBrasilSICOOB, TOrvoBancoBrasilSICOOB, 1, 9, "Banco do Brasil", 7, 4, 8, 2, 756, BuscaNenhuma()),
    ORVO_BANCO_LINHA(cobUniprime, TOrvoBancoUniprime, 99, 10, "Uniprime", 11, 4, 7, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobUnicredRS, TOrvoBancoUnicredRS, 91, 4, "UNICRED", 10, 4, 7, 3, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBanese, TOrvoBancoBanese, 47, 7, "Banese", 9, 2, 9, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobCrediSIS, TOrvoBancoCredisis, 97, 3, "CrediSIS", 6, 4, 12, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobUnicredES, TOrvoBancoUnicredES, 136, 8, "UNICRED DO BRASIL", 10, 4, 10, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoCresolSCRS, TOrvoBancoCresolSCRS, 237, 2, "Bradesco", 11, 5, 7, 2, 133, BuscaNenhuma()),
    ORVO_BANCO_LINHA(cobCitiBank, TOrvoBancoCitiBank, 745, 5, "CITIBANK", 11, 5, 12, 3, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoABCBrasil, TOrvoBancoABCBrasil, 246, 2, "ABC Brasil", 10, 4, 8, 3, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobDaycoval, TOrvoBancoDaycoval, 707, 2, "Banco Daycoval", 10, 4, 7, 3, 0, BuscaPadrao()),
    ORVO_BANCO_APELIDO(cobUniprimeNortePR, cobBancoSisprime, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoPine, TOrvoBancoPine, 643, 2, "Pine", 10, 4, 6, 3, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoPineBradesco, TOrvoBancoPineBradesco, 237, 2, "Bradesco", 11, 4, 6, 2, 643, BuscaCarteira(9)),
    ORVO_BANCO_LINHA(cobUnicredSC, TOrvoBancoUnicredSC, 237, 2, "BRADESCO", 11, 4, 7, 3, 0, BuscaNenhuma()),
    ORVO_BANCO_LINHA(cobBancoAlfa, TOrvoBancoAlfa, 25, 2, "BANCO ALFA S.A.", 11, 5, 7, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoDoBrasilAPI, TOrvoBancoBrasil, 1, 9, "Banco do Brasil", 0, 4, 12, 2, 0, BuscaNenhuma()),
    ORVO_BANCO_LINHA(cobBancoDoBrasilWS, TOrvoBancoBrasil, 1, 9, "Banco do Brasil", 0, 4, 12, 2, 0, BuscaNenhuma()),
    ORVO_BANCO_LINHA(cobBancoCresol, TOrvoBancoCresol, 133, 3, "Cresol", 11, 5, 7, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobMoneyPlus, TOrvoBancoBradescoMoneyPlus, 274, 7, "MONEYPLUS", 11, 4, 7, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoC6, TOrvoBancoC6, 336, 0, "C6BANK", 10, 4, 11, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoRendimento, TOrvoBancoRendimento, 633, 2, "RENDIMENTO", 11, 4, 7, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoInter, TOrvoBancoInter, 77, 9, "INTER", 11, 4, 9, 3, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoSofisaSantander, TOrvoBancoSofisaSantander, 33, 7, "Banco Sofisa", 12, 4, 10, 4, 637, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBS2, TOrvoBancoBS2, 218, 6, "Banco Bs2", 11, 4, 8, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobPenseBankAPI, TOrvoBancoPenseBank, 1, 9, "Pense Bank", 0, 4, 12, 2, 0, BuscaNenhuma()),
    ORVO_BANCO_LINHA(cobBTGPactual, TOrvoBancoBTGPactual, 208, 1, "BTG Pactual", 11, 4, 7, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoOriginal, TOrvoBancoOriginal, 212, 7, "ORIGINAL", 10, 4, 7, 3, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoVotorantim, TOrvoBancoVotorantim, 655, 6, "Banco Votorantim", 10, 5, 10, 3, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoPefisa, TOrvoBancoPefisa, 174, 0, "PEFISA", 10, 4, 12, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoFibra, TOrvoBancoFibra, 224, 0, "FIBRA", 10, 4, 9, 3, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoSofisaItau, TOrvoBancoSofisaItau, 341, 7, "BANCO SOFISA SA", 8, 4, 5, 3, 637, BuscaCarteira(109)),
    ORVO_BANCO_LINHA(cobBancoIndustrialBrasil, TOrvoBancoIndustrialBrasil, 604, 1, "BCO INDUSTRIAL", 10, 4, 7, 3, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoAthenaBradesco, TOrvoBancoAthenaBradesco, 237, 2, "BRADESCO", 11, 4, 7, 2, 0, BuscaNenhuma()),
    ORVO_BANCO_LINHA(cobBancoQITechSCD, TOrvoBancoQITechSCD, 329, 2, "QI SCD", 11, 4, 7, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoUY3, TOrvoBancoUY3, 457, 2, "UY3", 11, 4, 7, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoBocomBBM, TOrvoBancoBocomBBM, 237, 2, "BRADESCO", 11, 4, 7, 2, 107, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoSicoob, TOrvoBancoSicoob, 756, 0, "SICOOB", 9, 4, 12, 1, 0, BuscaNenhuma()),
    ORVO_BANCO_LINHA(cobBancoSisprime, TOrvoBancoSisprime, 84, 1, "SISPRIME", 11, 4, 7, 2, 0, BuscaNenhuma()),
    ORVO_BANCO_LINHA(cobBancoAilos, TOrvoBancoAilos, 85, 0, "AILOS", 17, 4, 8, 2, 0, BuscaNenhuma()),
    ORVO_BANCO_LINHA(cobBancoCora, TOrvoBancoCora, 403, 9, "CORA", 10, 4, 10, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoSulcredi, TOrvoBancoSulcredi, 322, 0, "SULCREDI", 11, 4, 5, 2, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoCredisan, TOrvoBancoCredisan, 89, 2, "CREDISANCED", 7, 4, 7, 1, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoSofisa, TOrvoBancoSofisa, 637, 9, "Banco Sofisa", 10, 4, 10, 3, 0, BuscaCarteira(121)),
    ORVO_BANCO_LINHA(cobBancoVortx, TOrvoBancoVortx, 310, 0, "VORTX", 11, 4, 9, 3, 0, BuscaPadrao()),
    ORVO_BANCO_LINHA(cobBancoAsaas, TOrvoBancoAsaas, 461, 8, "ASAAS", 9, 4, 7, 2, 0, BuscaPadrao()),
};

// The bank number a row is looked up by: its correspondent's when it has one, else its own.
constexpr int NumeroDeBuscaDaLinha(std::span<const TLinhaBanco> linhas, const TLinhaBanco& linha) {
  const TValoresBanco& v = linhas[static_cast<std::size_t>(linha.ApelidoDe)].Valores;
  return v.NumeroCorrespondente != 0 ? v.NumeroCorrespondente : v.Numero;
}

// Whether the rows follow the kinds (row i is kind i), each with a name of its own and its class
// or the kind it is an alias of, and no two rows answer the same bank number and portfolio.
constexpr bool LinhasEmPasso(std::span<const TLinhaBanco> linhas) {
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    const TLinhaBanco& linha = linhas[i];
    if (static_cast<std::size_t>(linha.Tipo) != i || linha.Nome.empty()) return false;
    // A bank's own row always carries its class's factory (ORVO_BANCO_LINHA takes its address; a
    // function's address is no constant the sanitizers' builds may compare here); an alias carries
    // none and names a row of its own.
    if (linha.EhApelido()) {
      const auto de = static_cast<std::size_t>(linha.ApelidoDe);
      if (de >= linhas.size() || linhas[de].EhApelido() || linha.Fabrica != nullptr) return false;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (linhas[j].Nome == linha.Nome) return false;
      // one row per number and portfolio, one default per number
      if (linha.Busca.Buscado && linhas[j].Busca.Buscado &&
          NumeroDeBuscaDaLinha(linhas, linha) == NumeroDeBuscaDaLinha(linhas, linhas[j]) &&
          linha.Busca.Carteira == linhas[j].Busca.Carteira)
        return false;
    }
  }
  return true;
}
static_assert(std::size(kLinhasBancos) == kQuantidadeTiposCobranca, "one row per collection kind");
static_assert(LinhasEmPasso(kLinhasBancos),
              "rows in the kinds' order, each with its own name and class or naming the kind it is an "
              "alias of, and one row per bank number and portfolio");

// The rows given to AcrescentarLinhaBanco, until the rows are first read.
struct TLinhasAcrescidas {
  std::mutex Trava;
  std::vector<TLinhaBanco> Linhas;
  bool Lidas = false;
};
TLinhasAcrescidas& Acrescidas() {
  static TLinhasAcrescidas acrescidas;
  return acrescidas;
}

}  // namespace

std::span<const TLinhaBanco> LinhasBancos() {
  // Fixed at the first read, for the whole run: every command sees the same rows.
  static const std::vector<TLinhaBanco> linhas = [] {
    TLinhasAcrescidas& a = Acrescidas();
    std::lock_guard trava(a.Trava);
    a.Lidas = true;
    std::vector<TLinhaBanco> todas(std::begin(kLinhasBancos), std::end(kLinhasBancos));
    todas.insert(todas.end(), a.Linhas.begin(), a.Linhas.end());
    return todas;
  }();
  return linhas;
}

void AcrescentarLinhaBanco(const TLinhaBanco& linha) {
  TLinhasAcrescidas& a = Acrescidas();
  std::lock_guard trava(a.Trava);
  const std::string nome(linha.Nome);
  std::vector<TLinhaBanco> todas(std::begin(kLinhasBancos), std::end(kLinhasBancos));
  todas.insert(todas.end(), a.Linhas.begin(), a.Linhas.end());
  todas.push_back(linha);
  // The kind is stored in 8 bits; the next value after the last row is the only one free.
  // (A row of the table carries its factory by construction; one given here is checked for it.)
  if (todas.size() > 256 || (!linha.EhApelido() && linha.Fabrica == nullptr) || !LinhasEmPasso(todas))
    throw EOrvoBoleto("Banco " + nome + " fora de passo com as linhas dos bancos: o tipo " +
                      std::to_string(static_cast<int>(linha.Tipo)) + " (esperado " + std::to_string(todas.size() - 1) +
                      "), um nome, número e carteira de nenhuma outra linha e a sua classe");
  if (a.Lidas) throw EOrvoBoleto("Banco " + nome + " acrescentado depois de lidas as linhas dos bancos");
  a.Linhas.push_back(linha);
}

foundation::TRegistroDeDrivers<FabricaBanco>& RegistroBancos() {
  static foundation::TRegistroDeDrivers<FabricaBanco> registro("layouts de banco");
  static std::once_flag uma_vez;
  std::call_once(uma_vez, [] {
    const auto linhas = LinhasBancos();
    for (const TLinhaBanco& linha : linhas) {
      const TLinhaBanco& banco = linhas[static_cast<std::size_t>(linha.ApelidoDe)];
      registro.Registrar(linha.Nome, banco.Fabrica);
    }
  });
  return registro;
}

void RegistrarBancos() { (void)RegistroBancos(); }

}  // namespace orvo::boleto
