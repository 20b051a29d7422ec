// boleto/banco.cpp — the bank facade, the collection kinds' names and the layout registry.
#include "boleto/banco.h"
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

#include <mutex>

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

// Each collection kind with its name and the constructor values of its bank (number, check
// digit, name, maximum nosso número, branch, account and portfolio widths, correspondent).
struct LinhaBanco {
  TOrvoTipoCobranca valor;
  std::string_view nome;
  TValoresBanco banco;
};

constexpr LinhaBanco kBancos[] = {
    {cobNenhum, "cobNenhum", {0, 0, "Não definido", 10, 4, 10, 0, 0}},
    {cobBancoDoBrasil, "cobBancoDoBrasil", {1, 9, "Banco do Brasil", 0, 4, 12, 2, 0}},
    {cobSantander, "cobSantander", {33, 7, "BANCO SANTANDER", 12, 4, 11, 3, 0}},
    {cobCaixaEconomica, "cobCaixaEconomica", {104, 0, "Caixa Economica Federal", 15, 5, 10, 2, 0}},
    {cobCaixaSicob, "cobCaixaSicob", {104, 0, "Caixa Economica Federal", 0, 5, 8, 0, 0}},
    {cobBradesco, "cobBradesco", {237, 2, "BRADESCO", 11, 4, 7, 2, 0}},
    {cobItau, "cobItau", {341, 7, "BANCO ITAU SA", 8, 4, 5, 3, 0}},
    {cobBancoMercantil, "cobBancoMercantil", {389, 1, "Banco Mercantil", 6, 4, 10, 2, 0}},
    {cobSicred, "cobSicred", {748, 10, "Sicredi", 5, 4, 5, 1, 0}},
    {cobBancoob, "cobBancoob", {756, 0, "SICOOB", 9, 4, 12, 1, 0}},
    {cobBanrisul, "cobBanrisul", {41, 8, "Banrisul", 8, 4, 12, 1, 0}},
    {cobBanestes, "cobBanestes", {21, 3, "Banestes", 8, 3, 11, 2, 0}},
    {cobHSBC, "cobHSBC", {399, 9, "HSBC", 13, 4, 5, 3, 0}},
    {cobBancoDoNordeste, "cobBancoDoNordeste", {4, 3, "Banco do Nordeste", 7, 4, 7, 2, 0}},
    {cobBRB, "cobBRB", {70, 1, "BRB", 12, 3, 6, 3, 0}},
    {cobBicBanco, "cobBicBanco", {237, 2, "Bradesco", 6, 4, 7, 2, 0}},
    {cobBradescoSICOOB, "cobBradescoSICOOB", {237, 2, "Bradesco", 6, 4, 7, 2, 756}},
    {cobBancoSafra, "cobBancoSafra", {422, 7, "Banco Safra", 9, 5, 8, 1, 0}},
    {cobSafraBradesco, "cobSafraBradesco", {237, 2, "Banco Safra", 9, 4, 7, 2, 422}},
    {cobBancoCECRED, "cobBancoCECRED", {85, 0, "AILOS", 17, 4, 8, 2, 0}},
    {cobBancoDaAmazonia, "cobBancoDaAmazonia", {3, 5, "Banco da Amazônia", 16, 3, 7, 3, 0}},
    {cobBancoDoBrasilSICOOB, "cobBancoDoBrasilSICOOB", {1, 9, "Banco do Brasil", 7, 4, 8, 2, 756}},
    {cobUniprime, "cobUniprime", {99, 10, "Uniprime", 11, 4, 7, 2, 0}},
    {cobUnicredRS, "cobUnicredRS", {91, 4, "UNICRED", 10, 4, 7, 3, 0}},
    {cobBanese, "cobBanese", {47, 7, "Banese", 9, 2, 9, 2, 0}},
    {cobCrediSIS, "cobCrediSIS", {97, 3, "CrediSIS", 6, 4, 12, 2, 0}},
    {cobUnicredES, "cobUnicredES", {136, 8, "UNICRED DO BRASIL", 10, 4, 10, 2, 0}},
    {cobBancoCresolSCRS, "cobBancoCresolSCRS", {237, 2, "Bradesco", 11, 5, 7, 2, 133}},
    {cobCitiBank, "cobCitiBank", {745, 5, "CITIBANK", 11, 5, 12, 3, 0}},
    {cobBancoABCBrasil, "cobBancoABCBrasil", {246, 2, "ABC Brasil", 10, 4, 8, 3, 0}},
    {cobDaycoval, "cobDaycoval", {707, 2, "Banco Daycoval", 10, 4, 7, 3, 0}},
    {cobUniprimeNortePR, "cobUniprimeNortePR", {84, 1, "SISPRIME", 11, 4, 7, 2, 0}},
    {cobBancoPine, "cobBancoPine", {643, 2, "Pine", 10, 4, 6, 3, 0}},
    {cobBancoPineBradesco, "cobBancoPineBradesco", {237, 2, "Bradesco", 11, 4, 6, 2, 643}},
    {cobUnicredSC, "cobUnicredSC", {237, 2, "BRADESCO", 11, 4, 7, 3, 0}},
    {cobBancoAlfa, "cobBancoAlfa", {25, 2, "BANCO ALFA S.A.", 11, 5, 7, 2, 0}},
    {cobBancoDoBrasilAPI, "cobBancoDoBrasilAPI", {1, 9, "Banco do Brasil", 0, 4, 12, 2, 0}},
    {cobBancoDoBrasilWS, "cobBancoDoBrasilWS", {1, 9, "Banco do Brasil", 0, 4, 12, 2, 0}},
    {cobBancoCresol, "cobBancoCresol", {133, 3, "Cresol", 11, 5, 7, 2, 0}},
    {cobMoneyPlus, "cobMoneyPlus", {274, 7, "MONEYPLUS", 11, 4, 7, 2, 0}},
    {cobBancoC6, "cobBancoC6", {336, 0, "C6BANK", 10, 4, 11, 2, 0}},
    {cobBancoRendimento, "cobBancoRendimento", {633, 2, "RENDIMENTO", 11, 4, 7, 2, 0}},
    {cobBancoInter, "cobBancoInter", {77, 9, "INTER", 11, 4, 9, 3, 0}},
    {cobBancoSofisaSantander, "cobBancoSofisaSantander", {33, 7, "Banco Sofisa", 12, 4, 10, 4, 637}},
    {cobBS2, "cobBS2", {218, 6, "Banco Bs2", 11, 4, 8, 2, 0}},
    {cobPenseBankAPI, "cobPenseBankAPI", {1, 9, "Pense Bank", 0, 4, 12, 2, 0}},
    {cobBTGPactual, "cobBTGPactual", {208, 1, "BTG Pactual", 11, 4, 7, 2, 0}},
    {cobBancoOriginal, "cobBancoOriginal", {212, 7, "ORIGINAL", 10, 4, 7, 3, 0}},
    {cobBancoVotorantim, "cobBancoVotorantim", {655, 6, "Banco Votorantim", 10, 5, 10, 3, 0}},
    {cobBancoPefisa, "cobBancoPefisa", {174, 0, "PEFISA", 10, 4, 12, 2, 0}},
    {cobBancoFibra, "cobBancoFibra", {224, 0, "FIBRA", 10, 4, 9, 3, 0}},
    {cobBancoSofisaItau, "cobBancoSofisaItau", {341, 7, "BANCO SOFISA SA", 8, 4, 5, 3, 637}},
    {cobBancoIndustrialBrasil, "cobBancoIndustrialBrasil", {604, 1, "BCO INDUSTRIAL", 10, 4, 7, 3, 0}},
    {cobBancoAthenaBradesco, "cobBancoAthenaBradesco", {237, 2, "BRADESCO", 11, 4, 7, 2, 0}},
    {cobBancoQITechSCD, "cobBancoQITechSCD", {329, 2, "QI SCD", 11, 4, 7, 2, 0}},
    {cobBancoUY3, "cobBancoUY3", {457, 2, "UY3", 11, 4, 7, 2, 0}},
    {cobBancoBocomBBM, "cobBancoBocomBBM", {237, 2, "BRADESCO", 11, 4, 7, 2, 107}},
    {cobBancoSicoob, "cobBancoSicoob", {756, 0, "SICOOB", 9, 4, 12, 1, 0}},
    {cobBancoSisprime, "cobBancoSisprime", {84, 1, "SISPRIME", 11, 4, 7, 2, 0}},
    {cobBancoAilos, "cobBancoAilos", {85, 0, "AILOS", 17, 4, 8, 2, 0}},
    {cobBancoCora, "cobBancoCora", {403, 9, "CORA", 10, 4, 10, 2, 0}},
    {cobBancoSulcredi, "cobBancoSulcredi", {322, 0, "SULCREDI", 11, 4, 5, 2, 0}},
    {cobBancoCredisan, "cobBancoCredisan", {89, 2, "CREDISANCED", 7, 4, 7, 1, 0}},
    {cobBancoSofisa, "cobBancoSofisa", {637, 9, "Banco Sofisa", 10, 4, 10, 3, 0}},
    {cobBancoVortx, "cobBancoVortx", {310, 0, "VORTX", 11, 4, 9, 3, 0}},
    {cobBancoAsaas, "cobBancoAsaas", {461, 8, "ASAAS", 9, 4, 7, 2, 0}},
};
static_assert(std::size(kBancos) == kQuantidadeTiposCobranca, "one row per collection kind");

constexpr bool bancos_em_ordem() {
  for (std::size_t i = 0; i < std::size(kBancos); ++i)
    if (static_cast<std::size_t>(kBancos[i].valor) != i) return false;
  return true;
}
static_assert(bancos_em_ordem(), "the rows stand in the order of the collection kinds");

}  // namespace

std::string NomeTipoCobranca(TOrvoTipoCobranca valor) {
  const auto i = static_cast<std::size_t>(valor);
  return i < std::size(kBancos) ? std::string(kBancos[i].nome) : std::string();
}

TOrvoTipoCobranca TipoCobrancaDoNome(std::string_view nome) {
  for (const LinhaBanco& linha : kBancos)
    if (linha.nome == nome) return linha.valor;
  throw foundation::EOrvoConversaoEnumeradoException("Valor string inválido para TOrvoTipoCobranca: " +
                                                     std::string(nome));
}

foundation::TRegistroDeDrivers<FabricaBanco>& RegistroBancos() {
  static foundation::TRegistroDeDrivers<FabricaBanco> registro("layouts de banco");
  return registro;
}

void RegistrarBancos() {
  static std::once_flag uma_vez;
  std::call_once(uma_vez, [] {
    auto& registro = RegistroBancos();
    registro.Registrar(NomeTipoCobranca(cobNenhum),
                       [](TOrvoBanco& owner) { return std::make_unique<TOrvoBancoSemCnab>(owner); });
    // Every bank is a placeholder until its own layout replaces this factory here.
    for (const LinhaBanco& linha : kBancos) {
      if (linha.valor == cobNenhum) continue;
      const TValoresBanco valores = linha.banco;
      if (linha.valor == cobBancoDoBrasil || linha.valor == cobBancoDoBrasilAPI || linha.valor == cobBancoDoBrasilWS) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoBrasil>(owner);
        });
        continue;
      }
      if (linha.valor == cobPenseBankAPI) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoPenseBank>(owner);
        });
        continue;
      }
      if (linha.valor == cobBradesco) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoBradesco>(owner);
        });
        continue;
      }
      if (linha.valor == cobItau) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoItau>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoDaAmazonia) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoAmazonia>(owner);
        });
        continue;
      }
      if (linha.valor == cobBanestes) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoBanestes>(owner);
        });
        continue;
      }
      if (linha.valor == cobSicred) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoSicredi>(owner);
        });
        continue;
      }
      if (linha.valor == cobCaixaEconomica) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoCaixaEconomica>(owner);
        });
        continue;
      }
      if (linha.valor == cobCaixaSicob) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoCaixaEconomicaSICOB>(owner);
        });
        continue;
      }
      if (linha.valor == cobHSBC) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoHSBC>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoDoNordeste) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoNordeste>(owner);
        });
        continue;
      }
      if (linha.valor == cobBicBanco) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoBic>(owner);
        });
        continue;
      }
      if (linha.valor == cobBanrisul) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBanrisul>(owner);
        });
        continue;
      }
      if (linha.valor == cobSantander) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoSantander>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoob || linha.valor == cobBancoSicoob) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoSicoob>(owner);
        });
        continue;
      }
      if (linha.valor == cobSafraBradesco) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoSafraBradesco>(owner);
        });
        continue;
      }
      if (linha.valor == cobBRB) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoBRB>(owner);
        });
        continue;
      }
      if (linha.valor == cobBradescoSICOOB) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoBradescoSICOOB>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoSafra) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoSafra>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoCECRED || linha.valor == cobBancoAilos) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoAilos>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoDoBrasilSICOOB) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoBrasilSICOOB>(owner);
        });
        continue;
      }
      if (linha.valor == cobUniprime) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoUniprime>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoCresolSCRS) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoCresolSCRS>(owner);
        });
        continue;
      }
      if (linha.valor == cobCrediSIS) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoCredisis>(owner);
        });
        continue;
      }
      if (linha.valor == cobUnicredRS) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoUnicredRS>(owner);
        });
        continue;
      }
      if (linha.valor == cobUnicredES) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoUnicredES>(owner);
        });
        continue;
      }
      if (linha.valor == cobBanese) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoBanese>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoCresol) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoCresol>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoInter) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoInter>(owner);
        });
        continue;
      }
      if (linha.valor == cobBS2) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoBS2>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoVortx) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoVortx>(owner);
        });
        continue;
      }
      if (linha.valor == cobBTGPactual) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoBTGPactual>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoMercantil) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoMercantil>(owner);
        });
        continue;
      }
      if (linha.valor == cobCitiBank) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoCitiBank>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoABCBrasil) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoABCBrasil>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoCora) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoCora>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoAsaas) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoAsaas>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoSisprime || linha.valor == cobUniprimeNortePR) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoSisprime>(owner);
        });
        continue;
      }
      if (linha.valor == cobMoneyPlus) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoBradescoMoneyPlus>(owner);
        });
        continue;
      }
      if (linha.valor == cobDaycoval) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoDaycoval>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoPine) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoPine>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoPineBradesco) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoPineBradesco>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoAlfa) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoAlfa>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoOriginal) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoOriginal>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoIndustrialBrasil) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoIndustrialBrasil>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoSofisaItau) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoSofisaItau>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoCredisan) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoCredisan>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoRendimento) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoRendimento>(owner);
        });
        continue;
      }
      if (linha.valor == cobUnicredSC) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoUnicredSC>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoAthenaBradesco) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoAthenaBradesco>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoQITechSCD) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoQITechSCD>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoUY3) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoUY3>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoBocomBBM) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoBocomBBM>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoSulcredi) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoSulcredi>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoC6) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoC6>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoPefisa) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoPefisa>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoFibra) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoFibra>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoVotorantim) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoVotorantim>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoSofisa) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoSofisa>(owner);
        });
        continue;
      }
      if (linha.valor == cobBancoSofisaSantander) {
        registro.Registrar(linha.nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
          return std::make_unique<TOrvoBancoSofisaSantander>(owner);
        });
        continue;
      }
      registro.Registrar(linha.nome, [valores](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
        return std::make_unique<TOrvoBancoProvisorio>(owner, valores);
      });
    }
  });
}

namespace {
[[noreturn]] void cnab_nao_disponivel(const char* operacao) {
  throw EOrvoBoleto(std::string(operacao) +
                    ": arquivos CNAB de remessa e retorno ainda não disponíveis para este banco");
}
}  // namespace

void TOrvoBancoSemCnab::GerarRegistroHeader400(int, rtl::TStringList&) { cnab_nao_disponivel("GerarRegistroHeader400"); }
std::string TOrvoBancoSemCnab::GerarRegistroHeader240(int) { cnab_nao_disponivel("GerarRegistroHeader240"); }
void TOrvoBancoSemCnab::LerRetorno400(rtl::TStringList&) { cnab_nao_disponivel("LerRetorno400"); }
void TOrvoBancoSemCnab::LerRetorno240(rtl::TStringList&) { cnab_nao_disponivel("LerRetorno240"); }

TOrvoBancoProvisorio::TOrvoBancoProvisorio(TOrvoBanco& AOwner, const TValoresBanco& Valores)
    : TOrvoBancoSemCnab(AOwner) {
  fpNumero = Valores.Numero;
  fpDigito = Valores.Digito;
  fpNome = Valores.Nome;
  fpTamanhoMaximoNossoNum = Valores.TamanhoMaximoNossoNum;
  fpTamanhoAgencia = Valores.TamanhoAgencia;
  fpTamanhoConta = Valores.TamanhoConta;
  fpTamanhoCarteira = Valores.TamanhoCarteira;
  fpNumeroCorrespondente = Valores.NumeroCorrespondente;
}

// ---- Facade ------------------------------------------------------------------------------------

TOrvoBanco::TOrvoBanco(TOrvoBoleto& AOwner, foundation::TRegistroDeDrivers<FabricaBanco>* ARegistro)
    : fOrvoBoleto(AOwner), fRegistro(ARegistro), fBancoClass(std::make_unique<TOrvoBancoSemCnab>(*this)) {}

TOrvoBanco::~TOrvoBanco() = default;

// A new layout object at every choice, the same bank too: the settings and counters the last
// command left in the old one (file version, correspondent, a nosso-número width chosen by a
// portfolio) are not this command's, and a fresh component would not have them.
void TOrvoBanco::SetTipoCobranca(TOrvoTipoCobranca AValue) {
  if (fLocalPagamento == fBancoClass->GetLocalPagamento()) fLocalPagamento.clear();
  if (!fRegistro) {
    RegistrarBancos();
    fRegistro = &RegistroBancos();
  }
  const auto fabrica = fRegistro->Procurar(NomeTipoCobranca(AValue));
  // The new layout is made before the old one goes, so a failing factory leaves the bank as it was.
  std::unique_ptr<TOrvoBancoClass> novo =
      fabrica ? (*fabrica)(*this) : std::make_unique<TOrvoBancoSemCnab>(*this);
  fBancoClass = std::move(novo);
  fTipoCobranca = AValue;
  if (fOrvoBoleto.OnQuandoAlterarBanco) fOrvoBoleto.OnQuandoAlterarBanco(*this);
}

std::string TOrvoBanco::LocalPagamento() {
  if (fLocalPagamento.empty()) fLocalPagamento = fBancoClass->GetLocalPagamento();
  return fLocalPagamento;
}

void TOrvoBanco::SetLocalPagamento(const std::string& AValue) { fLocalPagamento = rtl::TrimRight(AValue); }

std::string TOrvoBanco::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  return fBancoClass->TipoOcorrenciaToDescricao(TipoOcorrencia);
}
TOrvoTipoOcorrencia TOrvoBanco::CodOcorrenciaToTipo(int CodOcorrencia) {
  return fBancoClass->CodOcorrenciaToTipo(CodOcorrencia);
}
std::string TOrvoBanco::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return fBancoClass->TipoOcorrenciaToCod(TipoOcorrencia);
}
std::string TOrvoBanco::CompOcorrenciaOutrosDadosToDescricao(TOrvoComplementoOcorrenciaOutrosDados CompOcorrencia) {
  return fBancoClass->CompOcorrenciaOutrosDadosToDescricao(CompOcorrencia);
}
std::string TOrvoBanco::CompOcorrenciaOutrosDadosToCodigo(TOrvoComplementoOcorrenciaOutrosDados CompOcorrencia) {
  return fBancoClass->CompOcorrenciaOutrosDadosToCodigo(CompOcorrencia);
}
std::string TOrvoBanco::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  return fBancoClass->CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}
TOrvoTipoOcorrencia TOrvoBanco::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return fBancoClass->CodOcorrenciaToTipoRemessa(CodOcorrencia);
}
std::string TOrvoBanco::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return fBancoClass->TipoOcorrenciaToCodRemessa(TipoOcorrencia);
}
std::string TOrvoBanco::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  return fBancoClass->CalcularDigitoVerificador(ATitulo);
}
int TOrvoBanco::CalcularTamMaximoNossoNumero(const std::string& Carteira, const std::string& NossoNumero,
                                             const std::string& Convenio) {
  return fBancoClass->CalcularTamMaximoNossoNumero(Carteira, NossoNumero, Convenio);
}
std::string TOrvoBanco::MontarCampoCarteira(TOrvoTitulo& ATitulo) { return fBancoClass->MontarCampoCarteira(ATitulo); }
std::string TOrvoBanco::MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) {
  return fBancoClass->MontarCampoCodigoCedente(ATitulo);
}
std::string TOrvoBanco::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return fBancoClass->MontarCampoNossoNumero(ATitulo);
}
std::string TOrvoBanco::MontarCodigoBarras(TOrvoTitulo& ATitulo) {
  // A slip without its nosso número (none given, none answered by the bank yet) would carry
  // zeros in its place, a number every such slip shares.
  if (ATitulo.NossoNumero().empty())
    throw EOrvoBoleto("Título \"" + ATitulo.NumeroDocumento + "\" sem nosso número: não há código de barras.");
  return fBancoClass->MontarCodigoBarras(ATitulo);
}
std::string TOrvoBanco::MontarLinhaDigitavel(const std::string& CodigoBarras, TOrvoTitulo* ATitulo) {
  return fBancoClass->MontarLinhaDigitavel(CodigoBarras, ATitulo);
}
void TOrvoBanco::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  fBancoClass->GerarRegistroHeader400(NumeroRemessa, ARemessa);
}
std::string TOrvoBanco::GerarRegistroHeader240(int NumeroRemessa) {
  return fBancoClass->GerarRegistroHeader240(NumeroRemessa);
}
void TOrvoBanco::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  fBancoClass->GerarRegistroTransacao400(ATitulo, ARemessa);
}
std::string TOrvoBanco::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  return fBancoClass->GerarRegistroTransacao240(ATitulo);
}
void TOrvoBanco::GerarRegistroTrailler400(rtl::TStringList& ARemessa) { fBancoClass->GerarRegistroTrailler400(ARemessa); }
std::string TOrvoBanco::GerarRegistroTrailler240(rtl::TStringList& ARemessa) {
  return fBancoClass->GerarRegistroTrailler240(ARemessa);
}
void TOrvoBanco::LerRetorno400(rtl::TStringList& ARetorno) { fBancoClass->LerRetorno400(ARetorno); }
void TOrvoBanco::LerRetorno240(rtl::TStringList& ARetorno) { fBancoClass->LerRetorno240(ARetorno); }
std::string TOrvoBanco::CalcularNomeArquivoRemessa() { return fBancoClass->CalcularNomeArquivoRemessa(); }
bool TOrvoBanco::ValidarDadosRetorno(const std::string& AAgencia, const std::string& AContaCedente,
                                     const std::string& ACNPJCPF, bool AValidaCodCedente) {
  return fBancoClass->ValidarDadosRetorno(AAgencia, AContaCedente, ACNPJCPF, AValidaCodCedente);
}

std::string TOrvoBanco::ConverterCodigoBarrasITF25ParaLinhaDigitavel(const std::string& ACodigoBarras) {
  return foundation::FiltrarDigitos(fBancoClass->MontarLinhaDigitavel(ACodigoBarras, nullptr));
}

}  // namespace orvo::boleto
